// One slide as the object stores it in m_arrSlides: fields joined by "|", "image|link|target",
// and in an entry the host rewrote through SetAssetFileName three carried fields after those
// (six in all). There is no escaping: a "|" typed into a value shifts every later field. Reading
// an entry never changes it; the stored strings stay exactly as they are until one of the two
// writers below makes a new one. Whole in this header, so that the stand-in host reads entries
// the same way without linking the module's code.
#pragma once

#include "afx/afx.h"

struct SlideEntry {
  CString strImage;   // a picture file's path, or a web address
  CString strLink;    // where a click on the tile leads; empty for none
  CString strTarget;  // the link's browser target; may be empty

  // Field index of entry, by the layer's AfxExtractSubString rule; empty beyond the last "|".
  static CString Field(const CString& entry, int index) {
    CString field;
    AfxExtractSubString(field, entry, index, '|');
    return field;
  }
  // The first three fields of an entry; missing ones are empty, fields beyond the target unread.
  static SlideEntry Parse(const CString& entry) { return {Field(entry, 0), Field(entry, 1), Field(entry, 2)}; }
  // The image field alone.
  static CString ImageOf(const CString& entry) { return Field(entry, 0); }

  // The entry the Slides page writes: exactly the three fields, "image|link|target", even when
  // link and target are empty.
  CString Format() const { return strImage + _T("|") + strLink + _T("|") + strTarget; }
  // The entry SetAssetFileName writes for a new image: the image, then fields 1 to 5 of entry
  // (each empty where entry has fewer), six fields in all; fields beyond the fifth are dropped.
  static CString WithImage(const CString& entry, LPCWSTR lpszImage) {
    CString result(lpszImage);
    for (int field = 1; field <= 5; ++field) result += _T("|") + Field(entry, field);
    return result;
  }
};
