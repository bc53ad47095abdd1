// demo: the main job. A default tile wall with a title, a subtitle and the sample pictures,
// published as a page. Serving it is the front script's part (`./lumivane demo --serve`).
#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"
#include "host/verbs/project_file.h"
#include "host/verbs/publish_page.h"
#include "host/verbs/verbs.h"

int RunDemo(LoadedModule& module, HostArgs& args) {
  PublishOptions options;
  LoadedModule::Object object = CreateForPublishing(module, args, options);
  CString samples;
  const bool ownSamples = args.TakePathOption("--samples", samples);
  CString port;
  if (args.TakeFlag("--serve") || args.TakeOption("--port", port))
    Fail("--serve and --port belong to the front script, which publishes with the host and then serves the folder: "
         "./lumivane demo [OUTDIR] --serve [--port N]");
  std::vector<CString> rest = args.Positional(0, 1);
  const CString folder = FolderPath(rest.empty() ? CString(_T("site")) : rest[0]);

  // The demo is a project like any other: settings put in through the record, as new --from does.
  Json slides = Json::array();
  const CString pictures = ownSamples ? FolderPath(samples) : RepositoryFile("samples/");
  for (int n = 1; n <= 6; ++n) {
    const CString picture = pictures + StringFromUtf8("sample-" + std::to_string(n) + ".png");
    CFile probe;
    if (!probe.Open(picture, CFile::modeRead)) Fail(DisplayPath(picture) + ": no such sample picture (--samples DIR)");
    slides.push_back(U8(picture));
  }
  // Phones (up to 480 px wide) take a smaller title and subtitle, so that the title fits a phone's
  // width; the rest is the base breakpoint's.
  const Json breakpoints = {{"0", "48|36|100vh|20px|350px|250px"}, {"480", "28|18|100vh|20px|350px|250px"}};
  ApplySettings(*object, Json{{"m_strTitle", "Lumivane"},
                              {"m_strSubtitle", "Pictures in motion"},
                              {"m_arrSlides", slides},
                              {"m_mapBreakpoints", breakpoints}});

  const CString index = PublishPage(*object, folder, options);
  const std::string page = DisplayPath(index);
  WriteOut("The demo tile wall is published: " + page + "\n");
  WriteOut("Open it in a browser: " + FileAddress(page) + "\n"
           "or serve it: ./lumivane demo --serve   (then open http://127.0.0.1:8080/)\n");
  return 0;
}
