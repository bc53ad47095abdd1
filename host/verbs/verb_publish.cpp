// publish: a project published into a folder as a complete page, the way the host does it.
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"
#include "host/verbs/fit_pictures.h"
#include "host/verbs/project_file.h"
#include "host/verbs/project_pictures.h"
#include "host/verbs/publish_page.h"
#include "host/verbs/verbs.h"

int RunPublish(LoadedModule& module, HostArgs& args) {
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
