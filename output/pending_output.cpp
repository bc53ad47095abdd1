// Output operations whose texts are not built yet: each answers as if the wall had nothing to publish.
#include "extension/extension_object.h"

CString CZentaraExtension::GetHtml(LPCWSTR) { return CString(); }
CString CZentaraExtension::GetHeaderHtml() { return CString(); }
int CZentaraExtension::CopyFiles(LPCWSTR, LPCWSTR) { return 1; }
CString CZentaraExtension::GetDocumentReadyScript() { return CString(); }
void CZentaraExtension::IncludeResource(CStringArray&) {}
CString CZentaraExtension::GetCSS() { return CString(); }
void CZentaraExtension::IncludeFonts(CStringArray&) {}
CString CZentaraExtension::GetBreakPointCSS(int, int, int, int) { return CString(); }
CString CZentaraExtension::GetPublishSubFolder(LPCWSTR) { return CString(); }
CString CZentaraExtension::GetPublishRoot(LPCWSTR lpszFolder) { return CString(lpszFolder); }
CString CZentaraExtension::PrepareImagesFolder(LPCWSTR, LPCWSTR) { return CString(); }
