// Reading dialog templates and their initialisation data back from a built module, for tests:
// both template formats (the classic one and the extended one with the 0xFFFF signature), and
// the type-240 list of combo items. Windows build only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct TemplateControl {
  int id = 0;
  std::wstring className;  // upper case; the system's ordinals written out ("BUTTON", "EDIT", ...)
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::wstring text;
};

struct DialogTemplate {
  bool extended = false;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::wstring caption;
  int pointSize = 0;
  std::wstring faceName;
  std::vector<TemplateControl> controls;
};

// One item of the initialisation data: a control, the message, the text (8-bit, without its NUL).
struct DialogInitItem {
  int controlId = 0;
  int message = 0;
  std::string text;
};

// The raw bytes of resource (name, type) of the module; empty when it has none.
std::vector<BYTE> LoadResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type);

// Parses a template; false when the bytes are too short for what they announce.
bool ParseDialogTemplate(const std::vector<BYTE>& bytes, DialogTemplate& out);

// Parses type-240 data up to its terminating zero word; false on a truncated item or when the
// terminator is missing.
bool ParseDialogInit(const std::vector<BYTE>& bytes, std::vector<DialogInitItem>& out);
