// The stand-in host's context options.
#include "host/verbs/host_context.h"

#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"
#include "host/verbs/site_option.h"

// SubFolderFor compares a name's whole extension with the part before the bar, so jpg does not
// cover jpeg and each needs its own entry.
const char kDefaultPublishFolders[] = "css|css,js|js,gif|images,jpg|images,jpeg|images,png|images,webp|images";

// The test for empty comes first because it guards the index of the last character: "C:\site"
// becomes "C:\site\", "C:\site\" stays as it is, and an empty path becomes a lone backslash.
CString AsFolder(const CString& windowsPath) {
  CString path = windowsPath;
  if (path.IsEmpty() || path[path.GetLength() - 1] != '\\') path += _T("\\");
  return path;
}

CString FolderPath(const CString& userPath) { return AsFolder(HostPath(userPath)); }

HostContext ApplyHostContext(HostArgs& args, CZentaraExtension& object) {
  HostContext context;
  CString folders = StringFromUtf8(kDefaultPublishFolders);
  args.TakeOption("--folders", folders);
  CStringArray list;
  // An empty list skips the loop; otherwise its one empty entry would have no bar and end in Fail.
  for (int i = 0; !folders.IsEmpty(); ++i) {
    CString entry;
    if (!AfxExtractSubString(entry, folders, i, ',')) break;
    if (entry.Find('|') < 0) Fail("--folders: the entry \"" + U8(entry) + "\" is not EXTENSION|FOLDER");
    list.Add(entry);
    // The object and the context get the same entries in the same order, because PublishCheck
    // works out from the context where the object's copies should lie.
    context.publishFolders.push_back(entry);
  }
  object.SetPublishFolders(list);

  CString root;
  // Without --root the context's root stays empty, which PublishCheck takes to mean the output
  // folder.
  if (args.TakePathOption("--root", root)) {
    context.root = FolderPath(root);
    object.SetRootFolder(context.root);
  }
  CString shared;
  if (args.TakeOption("--shared", shared)) object.SetSharedFolder(shared);
  ApplySiteOption(args, object);
  return context;
}

LoadedModule::Object CreateForPublishing(LoadedModule& module, HostArgs& args, PublishOptions& options) {
  LoadedModule::Object object = module.Create();
  options.context = ApplyHostContext(args, *object);
  args.TakeIntOption("--height", options.height);
  CString jquery;
  options.jquery = args.TakePathOption("--jquery", jquery)
                       ? HostFile::Named(jquery)
                       : HostFile::At(RepositoryFile("node_modules/jquery/dist/jquery.min.js"));
  return object;
}
