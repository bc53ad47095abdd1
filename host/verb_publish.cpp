// publish: a project published into a folder as a complete page, the way the host does it.
#include "host/project_file.h"
#include "host/publish_page.h"
#include "host/verbs.h"

int RunPublish(LoadedModule& module, HostArgs& args) {
  PublishOptions options;
  LoadedModule::Object object = CreateForPublishing(module, args, options);
  std::vector<CString> rest = args.Positional(
      2, 2, "lumivane publish FILE OUTDIR [--height PX] [--jquery FILE] [--folders LIST] [--root DIR] [--shared PREFIX]");
  LoadProjectInto(*object, rest[0]);
  CString index = PublishPage(*object, FolderPath(rest[1]), options);
  WriteOut("Published " + DisplayPath(index) + "\n");
  return 0;
}
