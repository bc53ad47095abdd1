// The property sheet of the host's Properties command: the modal sheet "Lumivane" with the Slides
// and Style pages, filled with copies of the object's settings and, after OK only, copied back.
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

bool EditProperties(HWND hParent, CZentaraExtension& object, bool& rSlidesChanged) {
  rSlidesChanged = false;
  CPropertySheet sheet(L"Lumivane", CWnd::FromHandle(hParent), 0);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
  CLumivanePage1 slidesPage;
  CLumivanePage2 stylePage;
  slidesPage.m_psp.dwFlags |= PSP_HASHELP;
  stylePage.m_psp.dwFlags |= PSP_HASHELP;
  sheet.AddPage(&slidesPage);
  sheet.AddPage(&stylePage);

  slidesPage.m_pSiteStructure = &object.m_siteStructure;
  slidesPage.m_arrSlides.Copy(object.m_arrSlides);
  CopyStyleSettings(object, stylePage);

  // Cancel, or a sheet that could not be made, changes nothing at all.
  if (sheet.DoModal() != IDOK) return false;

  if (!SameSlideLists(slidesPage.m_arrSlides, object.m_arrSlides)) {
    object.m_arrSlides.Copy(slidesPage.m_arrSlides);
    rSlidesChanged = true;
  }
  CopyStyleSettings(stylePage, object);
  return true;
}
