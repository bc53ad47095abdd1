// The desktops the host's programs run on under Wine: one kept for programs without a display,
// and one of its own for a windowed program that found the shared one without a display.
#include "host/frame/wine_desktop.h"

#include <string>
#include <vector>

namespace {

const wchar_t kShared[] = L"Default";
const wchar_t kWithoutDisplay[] = L"Lumivane without a display";

std::wstring Variable(const wchar_t* name) {
  std::vector<wchar_t> value(::GetEnvironmentVariableW(name, nullptr, 0) + 1, L'\0');
  DWORD n = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  return n > 0 && n < value.size() ? std::wstring(value.data(), n) : std::wstring();
}

std::wstring ThreadDesktopName() {
  wchar_t name[256] = {};
  HDESK desktop = ::GetThreadDesktop(::GetCurrentThreadId());
  if (!desktop || !::GetUserObjectInformationW(desktop, UOI_NAME, name, sizeof name - sizeof name[0], nullptr))
    return {};
  return name;
}

// A string value of an open key; empty when it is not there.
std::wstring StringValue(HKEY key, const wchar_t* name) {
  wchar_t value[256] = {};
  DWORD size = sizeof value - sizeof value[0], type = 0;
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return {};
  return value;
}

// Gives the desktop named `name` the size that the prefix gives the desktop of its programs
// (HKCU\Software\Wine\Explorer "Desktop", its size under Explorer\Desktops): Wine then makes it
// a Wine desktop of that size, and with no size given, windows of their own on the screen.
void LikeThePrefixDesktop(const std::wstring& name) {
  HKEY desktops = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Explorer\\Desktops", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &desktops, nullptr) != ERROR_SUCCESS)
    return;
  std::wstring prefixDesktop;
  HKEY explorer = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Explorer", 0, KEY_QUERY_VALUE, &explorer) == ERROR_SUCCESS) {
    prefixDesktop = StringValue(explorer, L"Desktop");
    ::RegCloseKey(explorer);
  }
  const std::wstring size = prefixDesktop.empty() ? std::wstring() : StringValue(desktops, prefixDesktop.c_str());
  if (size.empty())
    ::RegDeleteValueW(desktops, name.c_str());
  else
    ::RegSetValueExW(desktops, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(size.c_str()),
                     static_cast<DWORD>((size.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(desktops);
}

}  // namespace

void KeepToOwnDesktopWithoutDisplay() {
  if (!Variable(L"DISPLAY").empty()) return;
  HDESK desktop = ::CreateDesktopW(kWithoutDisplay, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  if (desktop) ::SetThreadDesktop(desktop);
}

bool RunAgainOnDesktopOfOwn(DWORD& rExitCode) {
  const std::wstring display = Variable(L"DISPLAY");
  if (display.empty() || ThreadDesktopName() != kShared) return false;
  std::wstring desktop = L"Lumivane on " + display;
  LikeThePrefixDesktop(desktop);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.lpDesktop = desktop.data();
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  const wchar_t* given = ::GetCommandLineW();
  std::vector<wchar_t> commandLine(given, given + wcslen(given) + 1);
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return false;
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  rExitCode = 1;
  ::GetExitCodeProcess(process.hProcess, &rExitCode);
  ::CloseHandle(process.hProcess);
  return true;
}
