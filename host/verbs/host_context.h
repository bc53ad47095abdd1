// The host context the stand-in host hands an object before it asks for output: the publish
// folders, the root folder, the shared-folder prefix and the site structure, taken from the
// command line.
//
//   --folders "css|css,js|js,png|images,..."   the publish-folder list, in order ("" for none);
//                                              default css -> css, js -> js and the picture
//                                              extensions gif, jpg, jpeg, png, webp -> images
//   --root DIR                                 the publish root for the pictures
//   --shared PREFIX                            the address prefix of shared files
//   --site FILE                                the project's site-structure text
#pragma once

#include "extension/extension_object.h"
#include "host/frame/host_args.h"
#include "host/frame/host_paths.h"
#include "host/frame/module_loader.h"

// The default publish-folder list, comma-separated as --folders takes it.
extern const char kDefaultPublishFolders[];

// What the host told the object: its publish-folder entries ("ext|folder") and the root folder
// for the pictures (Windows form; empty: the publish folder itself).
struct HostContext {
  std::vector<CString> publishFolders;
  CString root;
};

// Takes the context options out of args and gives them to the object.
HostContext ApplyHostContext(HostArgs& args, CZentaraExtension& object);

// A folder in the Windows form the object joins names to: ending with a backslash.
CString AsFolder(const CString& windowsPath);
// A folder the user named, in that form.
CString FolderPath(const CString& userPath);

// What a verb that publishes knows besides the object: the page's own options and the context the
// object was given.
struct PublishOptions {
  int height = 600;       // the wall's height in pixels, for "$HEIGHT$" and the breakpoint sheets
  int id = 1;             // the object's id on the page; its element id is "lumivane-ID"
  HostFile jquery;        // the host's jQuery file: --jquery, or the npm package's
  HostContext context;    // what the host told the object about the folders
};

// A new object for a verb that publishes: the host context (--folders, --root, --shared, --site)
// given to it, and the page's own options (--height, --jquery) taken into options.
LoadedModule::Object CreateForPublishing(LoadedModule& module, HostArgs& args, PublishOptions& options);
