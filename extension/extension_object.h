// CZentaraExtension: the tile wall object the host creates, configures, stores and publishes.
// The host calls its virtual operations by their place in the table of virtual functions, so
// their order below is part of the interface and must not change.
#pragma once

#include "afx/afx.h"
#include "sitetree/site_structure.h"

// Holds a tile wall's settings as public members beside the virtual table the host calls.
// Serialize saves the members listed in record_fields.h, and six of them are also kept per
// breakpoint in m_mapBreakpoints. LoadBreakpointData switches the current breakpoint and copies
// its entry into the members; StoreBreakpointData copies them back, so it has to run after an edit
// or the next load may restore the older values. CArchive needs no more than its name here because
// the class takes it by reference.
class CArchive;

// A virtual operation added, removed or moved between others shifts the slots after it, and the
// host would then call the wrong function. Operations that do nothing still hold their slot.
class CZentaraExtension {
 public:
  CZentaraExtension();

  // --- virtual operations, in slot order (slot 0 is the destructor) ---
  virtual ~CZentaraExtension();                                          // 0
  virtual int GetVersion();                                              // 1
  virtual void Draw(HDC hdc, const RECT* rect);                          // 2
  virtual void Properties(HWND hParent);                                 // 3
  virtual CString GetHtml(LPCWSTR lpszPage);                             // 4
  virtual CString GetHeaderHtml();                                       // 5
  virtual int CopyFiles(LPCWSTR lpszFolder, LPCWSTR lpszUnused);         // 6
  virtual void Move(const RECT* rect);                                   // 7
  // Saves or loads depending on ar.IsStoring(); on a load the members change after the whole
  // record has been read.
  virtual void Serialize(CArchive& ar);                                  // 8
  virtual int UseDIV();                                                  // 9
  virtual void GetMinimumSize(int& width, int& height);                  // 10
  virtual CString GetBkColor();                                          // 11
  virtual CString GetTheme();                                            // 12
  virtual CString GetUniqueName();                                       // 13
  virtual void SetUniqueName(LPCWSTR lpszName);                          // 14
  virtual void SetSiteStructure(LPCWSTR lpszText);                       // 15
  virtual void SetID(int nID);                                           // 16
  virtual int IncludePngFix();                                           // 17
  virtual int GetURLCount();                                             // 18
  virtual CString GetURL(int nIndex);                                    // 19
  virtual void SetURL(int nIndex, LPCWSTR lpszURL);                      // 20
  virtual CString GetBkImage();                                          // 21
  virtual int GetAssetCount();                                           // 22
  virtual CString GetAssetFileName(int nIndex);                          // 23
  virtual void SetAssetFileName(int nIndex, LPCWSTR lpszName);           // 24
  virtual CString GetDocumentReadyScript();                              // 25
  virtual void IncludeResource(CStringArray& list);                      // 26
  virtual CString GetBeginOfBodyHTML();                                  // 27
  virtual void SetPublishFolders(CStringArray& list);                    // 28
  virtual void SetStyleSheet(LPCWSTR lpszStyleSheet);                    // 29
  virtual void SetRootFolder(LPCWSTR lpszFolder);                        // 30
  virtual void SetSharedFolder(LPCWSTR lpszFolder);                      // 31
  virtual CString GetEndOfBodyHTML();                                    // 32
  virtual CString GetFontLibrary();                                      // 33
  virtual CString GetCSS();                                              // 34
  virtual void IncludeFonts(CStringArray& list);                         // 35
  virtual int GetDisplayMode();                                          // 36
  // Makes nBreakpoint current even when no entry exists for it; empty fields of an entry keep the
  // present values.
  virtual void LoadBreakpointData(int nBreakpoint, int nUnused);         // 37
  virtual CString GetBreakPointCSS(int nUnused, int nHeight, int nBreakpoint, int nUnused2);  // 38
  virtual void SetFontLibraryFolder(LPCWSTR lpszFolder, LPCWSTR lpszUrl);                  // 39
  virtual CString GetStartofPageHTML();                                  // 40

  // --- settings record, in declaration order ---
  CStringArray m_arrSlides;
  RECT m_rcPosition;
  int m_nID;
  int m_nOrientation;
  CString m_strParallaxSpeeds;
  int m_nRows;
  int m_nColumns;
  int m_nTextPaddingV;
  int m_nTextPaddingH;
  // This and the next three are CSS texts kept per breakpoint, along with the title and subtitle
  // sizes below.
  CString m_strHeight;
  CString m_strSpacing;
  CString m_strImageWidth;
  CString m_strImageHeight;
  // In percent, unlike m_nTextOpacity, which counts to 255.
  int m_nImageOpacity;
  // Index into the easing table, 0 to 14; other values make GetEasing return an empty text.
  int m_nEasing;
  // LV_NO_COLOR here means no fill; as a border or text colour the same value is drawn black.
  COLORREF m_crBackground;
  COLORREF m_crBorder;
  int m_nBorderRadius;
  int m_nBorderWidth;
  CString m_strTitle;
  CString m_strSubtitle;
  COLORREF m_crText;
  int m_nTextOpacity;
  int m_nTextSpacing;
  CString m_strFontFamily;
  int m_nTitleSize;
  int m_nSubtitleSize;
  int m_nTextAlign;
  int m_nVerticalAlign;
  int m_nSubtitleSpeed;
  int m_nTitleSpeed;
  int m_nAngle;
  // The key under which StoreBreakpointData writes. It is not saved, so loading a record leaves it
  // as it was.
  int m_nCurrentBreakpoint;
  // Breakpoint number as text to its six fields, such as "768" to "48|36|100vh|20px|350px|250px".
  CMapStringToString m_mapBreakpoints;
  CSiteStructure m_siteStructure;
  CStringArray m_arrPublishFolders;
  CString m_strRootFolder;
  CString m_strSharedFolder;

 protected:
  void SetDefaults();
  void StoreBreakpointData();
  CString GetEasing();
  void LoadImages();
  CString GetSharedFolder();
  CString GetPublishSubFolder(LPCWSTR lpszFileName);
  CString GetPublishRoot(LPCWSTR lpszFolder);
  CString PrepareImagesFolder(LPCWSTR lpszRoot, LPCWSTR lpszFileName);
};

// Colour value that stands for "no colour": no background fill.
const COLORREF LV_NO_COLOR = 0xFF000000;

// The breakpoint the object's values belong to until the host first switches breakpoints.
const int LV_INITIAL_BREAKPOINT = 0;
