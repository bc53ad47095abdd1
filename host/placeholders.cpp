// Filling in the placeholders of an object's texts.
#include "host/placeholders.h"

#include <string>

CString ElementId(int id) { return StringFromUtf8("lumivane-" + std::to_string(id)); }

CString FillPlaceholders(CString text, int id, int height) {
  text.Replace(_T("$ID$"), ElementId(id));
  text.Replace(_T("$HEIGHT$"), StringFromUtf8(std::to_string(height)));
  return text;
}
