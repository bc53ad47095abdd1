// The published name of a slide's picture.
#include "output/picture_name.h"

// Cuts a picture's path down to its last part; the web-address test decides whether slashes cut
// too.
bool IsWebAddress(const CString& picture) {
  CString lower = picture;
  lower.MakeLower();
  return lower.Find(_T("http:")) >= 0 || lower.Find(_T("https:")) >= 0;
}

CString PublishedPictureName(const CString& picture) {
  // Without a backslash, ReverseFind gives -1, so Mid(0) keeps the whole text.
  const CString afterBackslash = picture.Mid(picture.ReverseFind('\\') + 1);
  if (IsWebAddress(afterBackslash)) return afterBackslash;
  return afterBackslash.Mid(afterBackslash.ReverseFind('/') + 1);
}
