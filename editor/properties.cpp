// The host's Properties command: the modal property sheet "Lumivane" with the Slides and Style
// pages, filled with copies of the settings and, after OK only, copied back.
#include "editor/properties.h"

#include "editor/slides_page.h"
#include "editor/style_page.h"
#include "extension/extension_object.h"

bool SameSlideLists(const CStringArray& a, const CStringArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (int i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

void CZentaraExtension::Properties(HWND hParent) {
  CPropertySheet sheet(L"Lumivane", CWnd::FromHandle(hParent), 0);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
  CLumivanePage1 slidesPage;
  CLumivanePage2 stylePage;
  slidesPage.m_psp.dwFlags |= PSP_HASHELP;
  stylePage.m_psp.dwFlags |= PSP_HASHELP;
  sheet.AddPage(&slidesPage);
  sheet.AddPage(&stylePage);

  slidesPage.m_pSiteStructure = &m_siteStructure;
  slidesPage.m_arrSlides.Copy(m_arrSlides);
  CopyStyleSettings(*this, stylePage);

  // Cancel, or a sheet that could not be made, changes nothing at all.
  if (sheet.DoModal() != IDOK) return;

  if (!SameSlideLists(slidesPage.m_arrSlides, m_arrSlides)) {
    m_arrSlides.Copy(slidesPage.m_arrSlides);
    LoadImages();
  }
  CopyStyleSettings(stylePage, *this);
  StoreBreakpointData();
}
