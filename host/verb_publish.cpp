// publish: a project published into a folder as a complete page, the way the host does it.
#include "host/host_context.h"
#include "host/project_file.h"
#include "host/publish_page.h"
#include "host/verbs.h"

int RunPublish(LoadedModule& module, HostArgs& args) {
  LoadedModule::Object object = module.Create();
  ApplyHostContext(args, *object);
  PublishOptions options;
  TakeIntOption(args, "--height", options.height);
  args.TakeOption("--jquery", options.jquery);
  std::vector<CString> rest = args.Positional(
      2, 2, "lumivane publish FILE OUTDIR [--height PX] [--jquery FILE] [--folders LIST] [--root DIR] [--shared PREFIX]");
  LoadProjectInto(*object, rest[0]);
  CString index = PublishPage(*object, FolderPath(rest[1]), options);
  WriteOut("Published " + DisplayPath(index) + "\n");
  return 0;
}
