// Loading the module with LoadLibraryW / dlopen and finding its exports by name.
#include "host/frame/module_loader.h"

#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"

#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {
template <class T>
T Export(void* handle, const char* name) {
#ifdef _WIN32
  void* p = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
  void* p = dlsym(handle, name);
#endif
  // Throwing here means that a fully constructed LoadedModule holds no null export, so Create and
  // the Deleter call theirs unchecked.
  if (!p) Fail(std::string("the module has no export ") + name);
  return reinterpret_cast<T>(p);
}
}  // namespace

LoadedModule::LoadedModule(const CString& path) {
#ifdef _WIN32
  m_handle = LoadLibraryW(path);
  if (!m_handle) Fail(U8(path) + ": the module could not be loaded (error " + std::to_string(GetLastError()) + ")");
#else
  std::string native;
  if (!LvMapWindowsPath(path, native)) Fail(U8(path) + ": the module path has no mapping");
  // dlopen looks for a name without a slash in the library search path, not in the current folder,
  // so "Lumivane.uzex" becomes "./Lumivane.uzex".
  if (native.find('/') == std::string::npos) native = "./" + native;
  // RTLD_NOW makes a function the module needs but cannot find fail here, with a message, instead
  // of at its first call in the middle of a verb.
  m_handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) Fail(U8(path) + ": the module could not be loaded (" + dlerror() + ")");
#endif
  GetToolbarBitmap = Export<PFN_GetToolbarBitmap>(m_handle, "GetToolbarBitmap");
  GetToolbarText = Export<PFN_GetToolbarText>(m_handle, "GetToolbarText");
  CreateExtensionObject = Export<PFN_CreateExtensionObject>(m_handle, "CreateExtensionObject");
  DeleteExtensionObject = Export<PFN_DeleteExtensionObject>(m_handle, "DeleteExtensionObject");
  GetDescription = Export<PFN_GetDescription>(m_handle, "GetDescription");
}

LoadedModule::~LoadedModule() {
#ifdef _WIN32
  if (m_handle) FreeLibrary(static_cast<HMODULE>(m_handle));
#else
  if (m_handle) dlclose(m_handle);
#endif
}

LoadedModule::Object LoadedModule::Create() {
  CZentaraExtension* p = CreateExtensionObject();
  if (!p) Fail("the module could not create an object");
  // The deleter calls code inside the module, which ~LoadedModule unloads, so every Object must be
  // gone before its LoadedModule is.
  return Object(p, Deleter{DeleteExtensionObject});
}

CString DefaultModulePath() {
#ifdef _WIN32
  WCHAR buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  CString exe(buf, static_cast<int>(n));
  return exe.Left(exe.ReverseFind('\\') + 1) + _T("Lumivane.uzex");
#else
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink writes no terminator, so its count gives the length. When it fails, exe is empty,
  // rfind's npos + 1 wraps to 0, and the result is the bare module name, relative to the current
  // folder.
  std::string exe(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return HostPath(StringFromUtf8(exe.substr(0, exe.rfind('/') + 1) + "Lumivane.uzex"));
#endif
}

CString RepositoryFile(const char* relative) {
  CString exe = DefaultModulePath();  // beside the host's executable
  CString folder = exe.Left(exe.ReverseFind('\\'));
  // From Z:\repo\build\PRESET\bin the three cuts leave Z:\repo\build\PRESET, then Z:\repo\build,
  // then Z:\repo.
  for (int up = 0; up < 3; ++up) folder = folder.Left(folder.ReverseFind('\\'));
  CString path = folder + _T("\\") + StringFromUtf8(relative);
  path.Replace('/', '\\');
  return path;
}
