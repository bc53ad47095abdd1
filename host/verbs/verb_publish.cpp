// publish: a project published into a folder as a complete page, the way the host does it.
//
// With --again the verb is the live preview's publishing host: after the first publish it reads
// standard input, and each line it reads is a request to publish the project again, loaded from
// the file afresh into a new object, until the input ends. Each round ends with one line on
// standard output, "Published PATH" or, after the failure's own line on standard error,
// "Not published"; a failed round ends only its round. The preview keeps this one process
// instead of starting the host for every save, which under Wine costs far more than the publish.
#include <cstdio>
#include <cstring>

#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"
#include "host/frame/host_program.h"
#ifdef _WIN32
#include "host/frame/wine_desktop.h"
#endif
#include "host/verbs/fit_pictures.h"
#include "host/verbs/project_file.h"
#include "host/verbs/project_pictures.h"
#include "host/verbs/publish_page.h"
#include "host/verbs/verbs.h"

namespace {

int PublishOnce(LoadedModule& module, HostArgs& args) {
  PublishOptions options;
  LoadedModule::Object object = CreateForPublishing(module, args, options);
  const bool fitPictures = args.TakeFlag("--fit-pictures");
  std::vector<CString> rest = args.Positional(2, 2);
  LoadProjectInto(*object, rest[0]);
  const ProjectPictures pictures(*object, rest[0]);
  const CString outFolder = FolderPath(rest[1]);
  CString index = PublishPage(*object, outFolder, options);
  pictures.Warn();
  WriteOut("Published " + DisplayPath(index) + "\n");
  // The page was checked whole as published; fitting then replaces copies one by one.
  if (fitPictures)
    WriteOut(FitPublishedPictures(*object, PublishCheck(*object, outFolder, options.context), options.height));
  return 0;
}

// Whether another line came on standard input (the rest of a long one is read with it).
bool AskedAgain() {
  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    if (std::strchr(line, '\n')) return true;
  }
  return false;
}

}  // namespace

int RunPublish(LoadedModule& module, HostArgs& args) {
  if (!args.TakeFlag("--again")) return PublishOnce(module, args);
#ifdef _WIN32
  KeepToOwnDesktopWithoutDisplay();  // it runs for hours: off the desktop that windows use
#endif
  const HostArgs given = args;
  do {
    HostArgs round = given;
    if (RunReportingFailure([&] { return PublishOnce(module, round); }, round.Subject()) != 0) {
      InstallMemoryReserve();
      WriteOut("Not published\n");
    }
  } while (AskedAgain());
  return 0;
}
