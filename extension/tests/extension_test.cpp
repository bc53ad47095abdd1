// The extension object: defaults, slot order, the small operations, slides and breakpoints.
#include <gtest/gtest.h>

#include <cstring>

#include "extension/tests/testable_extension.h"

namespace {
// The slot of a virtual operation in this build's table of virtual functions. The Itanium ABI
// (g++ on Linux and MinGW alike) encodes a pointer to a virtual member as 1 + its byte offset in
// the table, whose head holds two destructor entries: slot N of the interface is entry N + 1.
template <class F>
int VtableEntry(F member) {
  // Receives the first pointer-sized part of the member pointer, which for a virtual member
  // carries the table offset; the adjustment behind it is not needed.
  ptrdiff_t raw;
  static_assert(sizeof(F) >= sizeof raw, "unexpected member pointer size");
  std::memcpy(&raw, &member, sizeof raw);
  // With 8-byte pointers GetVersion, slot 1, sits at byte offset 16: raw is 17, and (17 - 1) / 8
  // gives entry 2.
  return static_cast<int>((raw - 1) / static_cast<ptrdiff_t>(sizeof(void*)));
}
}  // namespace

// Covers slots 1 to 40; the destructor in slot 0 is left out because C++ gives no pointer to a
// destructor. Inserting or swapping a virtual operation in the class makes the shifted ones fail
// here.
TEST(ExtensionObjectTest, VirtualOperationsSitInTheirSlots) {
  typedef CZentaraExtension E;
// Adds the 1 for the second destructor entry, so the lines below can use the interface's own
// numbers; a failure prints the operation's name.
#define SLOT(n, op) EXPECT_EQ(n + 1, VtableEntry(&E::op)) << #op
  SLOT(1, GetVersion); SLOT(2, Draw); SLOT(3, Properties); SLOT(4, GetHtml); SLOT(5, GetHeaderHtml);
  SLOT(6, CopyFiles); SLOT(7, Move); SLOT(8, Serialize); SLOT(9, UseDIV); SLOT(10, GetMinimumSize);
  SLOT(11, GetBkColor); SLOT(12, GetTheme); SLOT(13, GetUniqueName); SLOT(14, SetUniqueName);
  SLOT(15, SetSiteStructure); SLOT(16, SetID); SLOT(17, IncludePngFix); SLOT(18, GetURLCount); SLOT(19, GetURL);
  SLOT(20, SetURL); SLOT(21, GetBkImage); SLOT(22, GetAssetCount); SLOT(23, GetAssetFileName);
  SLOT(24, SetAssetFileName); SLOT(25, GetDocumentReadyScript); SLOT(26, IncludeResource);
  SLOT(27, GetBeginOfBodyHTML); SLOT(28, SetPublishFolders); SLOT(29, SetStyleSheet); SLOT(30, SetRootFolder);
  SLOT(31, SetSharedFolder); SLOT(32, GetEndOfBodyHTML); SLOT(33, GetFontLibrary); SLOT(34, GetCSS);
  SLOT(35, IncludeFonts); SLOT(36, GetDisplayMode); SLOT(37, LoadBreakpointData); SLOT(38, GetBreakPointCSS);
  SLOT(39, SetFontLibraryFolder); SLOT(40, GetStartofPageHTML);
#undef SLOT
}

// TestableExtension lets the test reach the protected helpers as well. A default changed in
// SetDefaults has to be changed here too, and a per-breakpoint one also in the entry text at the
// end.
TEST(ExtensionObjectTest, NewObjectHoldsTheDefaults) {
  TestableExtension e;
  EXPECT_EQ(0, e.m_nID);
  EXPECT_EQ(4, e.m_nRows);
  EXPECT_EQ(6, e.m_nColumns);
  EXPECT_EQ(0, e.m_nOrientation);
  EXPECT_EQ(25, e.m_nAngle);
  EXPECT_EQ(CString(_T("1,-1,1,-1")), e.m_strParallaxSpeeds);
  EXPECT_EQ(CString(_T("100vh")), e.m_strHeight);
  EXPECT_EQ(CString(_T("20px")), e.m_strSpacing);
  EXPECT_EQ(CString(_T("350px")), e.m_strImageWidth);
  EXPECT_EQ(CString(_T("250px")), e.m_strImageHeight);
  EXPECT_EQ(70, e.m_nImageOpacity);
  EXPECT_EQ(0u, e.m_crBackground);
  EXPECT_EQ(0u, e.m_crBorder);
  EXPECT_EQ(0xFFFFFFu, e.m_crText);
  EXPECT_EQ(200, e.m_nTextOpacity);
  EXPECT_EQ(2, e.m_nTextSpacing);
  EXPECT_EQ(CString(_T("Arial")), e.m_strFontFamily);
  EXPECT_EQ(48, e.m_nTitleSize);
  EXPECT_EQ(36, e.m_nSubtitleSize);
  EXPECT_EQ(1, e.m_nTextAlign);
  EXPECT_EQ(1, e.m_nVerticalAlign);
  EXPECT_EQ(3, e.m_nTitleSpeed);
  EXPECT_EQ(-1, e.m_nSubtitleSpeed);
  EXPECT_EQ(20, e.m_nTextPaddingV);
  EXPECT_EQ(20, e.m_nTextPaddingH);
  EXPECT_EQ(0, e.m_nBorderRadius);
  EXPECT_EQ(0, e.m_nBorderWidth);
  EXPECT_EQ(4, e.m_nEasing);
  EXPECT_TRUE(e.m_strTitle.IsEmpty());
  EXPECT_TRUE(e.m_strSubtitle.IsEmpty());
  EXPECT_EQ(0, e.GetAssetCount());
  EXPECT_EQ(1, e.GetDisplayMode());
  EXPECT_EQ(CString(_T("ease-in-out")), e.GetEasing());
  // One breakpoint entry, under the initial breakpoint.
  ASSERT_EQ(1, e.m_mapBreakpoints.GetCount());
  // The constructor produced this entry: SetDefaults ends with StoreBreakpointData, and the
  // initial breakpoint 0 gives the key.
  EXPECT_EQ(CString(_T("48|36|100vh|20px|350px|250px")), MapValue(e.m_mapBreakpoints, _T("0")));
}

TEST(ExtensionObjectTest, SmallOperationsAnswerAsTheHostExpects) {
  TestableExtension e;
  EXPECT_EQ(10, e.GetVersion());
  EXPECT_EQ(1, e.UseDIV());
  int w = 0, h = 0;
  e.GetMinimumSize(w, h);
  EXPECT_EQ(10, w);
  EXPECT_EQ(10, h);
  EXPECT_EQ(0, e.IncludePngFix());
  EXPECT_EQ(0, e.GetURLCount());
  for (CString s : {e.GetBkColor(), e.GetTheme(), e.GetUniqueName(), e.GetURL(0), e.GetBkImage(), e.GetBeginOfBodyHTML(),
                    e.GetEndOfBodyHTML(), e.GetFontLibrary(), e.GetStartofPageHTML()})
    EXPECT_TRUE(s.IsEmpty());
  e.SetID(7);
  EXPECT_EQ(7, e.m_nID);
  RECT r = {1, 2, 30, 40};
  e.Move(&r);
  EXPECT_EQ(30, e.m_rcPosition.right);
  e.SetRootFolder(_T("C:\\site\\"));
  e.SetSharedFolder(_T("shared/"));
  EXPECT_EQ(CString(_T("C:\\site\\")), e.m_strRootFolder);
  EXPECT_EQ(CString(_T("shared/")), e.GetSharedFolder());
  e.m_strHeight.Empty();
  EXPECT_EQ(3, e.GetDisplayMode());
}

TEST(ExtensionObjectTest, EasingOutsideTheTableIsEmpty) {
  TestableExtension e;
  struct Case { int index; const WCHAR* text; };
  // 0 and 14 are the table's first and last positions; -1 and 15 lie just outside and must give an
  // empty string rather than read past the array.
  const Case cases[] = {{-1, _T("")}, {0, _T("linear")}, {5, _T("cubic-bezier(0.680, -0.550, 0.265, 1.550)")},
                        {14, _T("cubic-bezier(1, 0.68, 0.16, 0.9)")}, {15, _T("")}};
  for (const Case& c : cases) {
    e.m_nEasing = c.index;
    EXPECT_EQ(CString(c.text), e.GetEasing()) << c.index;
  }
}

TEST(ExtensionObjectTest, SetPublishFoldersReplacesTheList) {
  TestableExtension e;
  CStringArray list;
  list.Add(_T("css|css"));
  e.SetPublishFolders(list);
  CStringArray empty;
  // The second call passes an empty list, so code that appended would still hold "css|css" and
  // fail.
  e.SetPublishFolders(empty);
  EXPECT_EQ(0, e.m_arrPublishFolders.GetSize());
}

TEST(ExtensionObjectTest, SetDefaultsKeepsSlidesTextsAndOtherBreakpoints) {
  TestableExtension e;
  e.m_arrSlides.Add(_T("a.png||"));
  e.m_strTitle = _T("T");
  // 768 has no entry yet, so this changes the current breakpoint alone; SetDefaults then writes
  // under 768 instead of 0.
  e.LoadBreakpointData(768, 0);
  e.m_nRows = 9;
  e.m_strHeight = _T("10px");
  e.SetDefaults();
  EXPECT_EQ(4, e.m_nRows);
  EXPECT_EQ(1, e.m_arrSlides.GetSize());
  EXPECT_EQ(CString(_T("T")), e.m_strTitle);
  EXPECT_EQ(CString(_T("48|36|100vh|20px|350px|250px")), MapValue(e.m_mapBreakpoints, _T("768")));
  EXPECT_EQ(2, e.m_mapBreakpoints.GetCount());
}

// The entries differ in shape: complete, image alone, image missing, more than six fields, and a
// web address as the image.
TEST(SlideEntryTest, AssetOperations) {
  TestableExtension e;
  e.m_arrSlides.Add(_T("C:\\pics\\a.png|http://x.org|_blank"));
  e.m_arrSlides.Add(_T("b.png"));
  e.m_arrSlides.Add(_T("|link|_self"));
  e.m_arrSlides.Add(_T("c.png|1|2|3|4|5|6|7"));
  e.m_arrSlides.Add(_T("https://cdn.example.com/p.jpg||"));
  EXPECT_EQ(5, e.GetAssetCount());
  EXPECT_EQ(CString(_T("C:\\pics\\a.png")), e.GetAssetFileName(0));
  EXPECT_EQ(CString(_T("b.png")), e.GetAssetFileName(1));
  EXPECT_EQ(CString(), e.GetAssetFileName(2));
  EXPECT_EQ(CString(_T("https://cdn.example.com/p.jpg")), e.GetAssetFileName(4));
  EXPECT_EQ(CString(), e.GetAssetFileName(5));

  // Three fields become six: link and target stay, and the three carried fields are added empty,
  // hence the trailing bars.
  e.SetAssetFileName(0, _T("new.png"));
  EXPECT_EQ(CString(_T("new.png|http://x.org|_blank|||")), e.m_arrSlides[0]);
  e.SetAssetFileName(1, _T("b2.png"));
  EXPECT_EQ(CString(_T("b2.png|||||")), e.m_arrSlides[1]);
  // Eight fields shrink to six: 1 to 5 are carried over, 6 and 7 are dropped.
  e.SetAssetFileName(3, _T("d.png"));
  EXPECT_EQ(CString(_T("d.png|1|2|3|4|5")), e.m_arrSlides[3]);
  e.SetAssetFileName(9, _T("ignored"));  // outside the list: nothing changes
  EXPECT_EQ(5, e.GetAssetCount());
}

TEST(BreakpointStoreTest, LoadingAndStoring) {
  TestableExtension e;
  // No entry for 768: the settings stay, the current breakpoint changes.
  e.LoadBreakpointData(768, 0);
  EXPECT_EQ(768, e.m_nCurrentBreakpoint);
  EXPECT_EQ(48, e.m_nTitleSize);
  EXPECT_EQ(CString(_T("100vh")), e.m_strHeight);
  // Nothing was loaded for 768, so this copies the defaults still in the members under the new
  // key.
  e.StoreBreakpointData();
  EXPECT_EQ(CString(_T("48|36|100vh|20px|350px|250px")), MapValue(e.m_mapBreakpoints, _T("768")));

  struct Case { const WCHAR* entry; int title, subtitle; const WCHAR *height, *spacing, *width, *imageHeight; };
  // Empty fields keep the defaults, and so do missing ones: "30" leaves the subtitle at 36. "x" is
  // not empty, so it is read as a number and gives 0; " -12abc" gives -12, skipping the leading
  // space and stopping at the letters.
  const Case cases[] = {
      {_T("24|18||||"), 24, 18, _T("100vh"), _T("20px"), _T("350px"), _T("250px")},
      {_T("x|18|50vh|10px|200px|150px"), 0, 18, _T("50vh"), _T("10px"), _T("200px"), _T("150px")},
      {_T(" -12abc|+7|"), -12, 7, _T("100vh"), _T("20px"), _T("350px"), _T("250px")},
      {_T("30"), 30, 36, _T("100vh"), _T("20px"), _T("350px"), _T("250px")},
  };
  for (const Case& c : cases) {
    // A fresh object per case, so that values the entry leaves out are compared with the defaults
    // and not with the previous case.
    TestableExtension t;
    // The key must be the text FormatInt gives for -1, or the lookup would miss and the defaults
    // would stay.
    t.m_mapBreakpoints.SetAt(_T("-1"), c.entry);
    t.LoadBreakpointData(-1, 0);
    EXPECT_EQ(c.title, t.m_nTitleSize) << Utf8FromString(c.entry);
    EXPECT_EQ(c.subtitle, t.m_nSubtitleSize) << Utf8FromString(c.entry);
    EXPECT_EQ(CString(c.height), t.m_strHeight);
    EXPECT_EQ(CString(c.spacing), t.m_strSpacing);
    EXPECT_EQ(CString(c.width), t.m_strImageWidth);
    EXPECT_EQ(CString(c.imageHeight), t.m_strImageHeight);
  }

  // Storing twice for one breakpoint keeps one entry with the later value.
  e.m_strHeight = _T("70vh");
  e.StoreBreakpointData();
  e.m_strHeight = _T("80vh");
  e.StoreBreakpointData();
  // The keys are "0" and "768": the second store replaced "70vh" under the same key. The loop
  // worked on its own objects, so e is still at 768.
  EXPECT_EQ(2, e.m_mapBreakpoints.GetCount());
  EXPECT_EQ(CString(_T("48|36|80vh|20px|350px|250px")), MapValue(e.m_mapBreakpoints, _T("768")));
}
