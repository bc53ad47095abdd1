// What the page needs besides the wall: the links to the scroll library, its start-up script,
// and the names of the host's jQuery file and of the font.
#include "extension/extension_object.h"
#include "output/layout.h"

namespace {
void AddOnce(CStringArray& list, const CString& name) {
  for (int i = 0; i < list.GetSize(); ++i)
    if (list[i] == name) return;
  list.Add(name);
}
}  // namespace

CString CZentaraExtension::GetHeaderHtml() {
  // The links find the folders the host gave to the extensions "css" and "js", where CopyFiles
  // writes the library files.
  CString css = GetPublishSubFolder(_T("x.css"));
  CString js = GetPublishSubFolder(_T("x.js"));
  CString text;
  AppendLine(text, _T("<link rel=\"stylesheet\" href=\"") + (css.IsEmpty() ? CString() : css + _T("/")) +
                       _T("locomotive-scroll.min.css\">"));
  AppendLine(text, _T("<script type=\"text/javascript\" src=\"") + (js.IsEmpty() ? CString() : js + _T("/")) +
                       _T("locomotive-scroll.min.js\"></script>"));
  return text;
}

CString CZentaraExtension::GetDocumentReadyScript() {
  static const WCHAR* const kLines[] = {
      _T("   var scroll = new LocomotiveScroll("),
      _T("   {"),
      _T("      el: document.querySelector('[data-scroll-container]'),"),
      _T("      smooth: true,"),
      _T("      tablet:"),
      _T("      {"),
      _T("         smooth: true"),
      _T("      },"),
      _T("      smartphone: "),
      _T("      {"),
      _T("         smooth: true"),
      _T("      }"),
      _T("   });"),
  };
  CString text;
  for (const WCHAR* line : kLines) AppendLine(text, line);
  return text;
}

void CZentaraExtension::IncludeResource(CStringArray& list) { AddOnce(list, _T("jquery-1.12.4.min.js")); }

void CZentaraExtension::IncludeFonts(CStringArray& list) { AddOnce(list, m_strFontFamily); }
