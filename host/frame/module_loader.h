// The module as the host sees it: a file loaded by path, five exports found by name, and objects
// created and deleted only through them.
#pragma once

#include <memory>

#include "extension/extension_object.h"
#include "module/module.h"

class LoadedModule {
 public:
  // Loads the module file; Fail()s with a clear message when it cannot be loaded or lacks an export.
  explicit LoadedModule(const CString& path);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  PFN_GetToolbarBitmap GetToolbarBitmap = nullptr;
  PFN_GetToolbarText GetToolbarText = nullptr;
  PFN_CreateExtensionObject CreateExtensionObject = nullptr;
  PFN_DeleteExtensionObject DeleteExtensionObject = nullptr;
  PFN_GetDescription GetDescription = nullptr;

  struct Deleter {
    PFN_DeleteExtensionObject destroy;
    void operator()(CZentaraExtension* p) const { destroy(p); }
  };
  typedef std::unique_ptr<CZentaraExtension, Deleter> Object;
  // A new object with default settings.
  Object Create();

 private:
  void* m_handle = nullptr;
};

// The module file beside the host's own executable.
CString DefaultModulePath();
// A file of the repository the host was built in (its executable lives in build/PRESET/bin/), in
// the Windows form; relative is "/"-separated (a folder's ends with "/", its path with a backslash).
CString RepositoryFile(const char* relative);
