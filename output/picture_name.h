// The name under which a slide's picture is published. The markup's address, the copying and the
// host's check of what was published take the same name, so that every address finds its file;
// whole in this header, so that the stand-in host applies the rule without linking the module.
#pragma once

#include "afx/afx.h"

// Whether a picture is a web address: it holds "http:" or "https:" in any letter case, anywhere.
inline bool IsWebAddress(const CString& picture) {
  CString lower = picture;
  lower.MakeLower();
  return lower.Find(_T("http:")) >= 0 || lower.Find(_T("https:")) >= 0;
}

// A picture's name in the site: the text after its last backslash; when that is no web address,
// the text after its last "/" too, as Windows takes both for separators of a file's path. A web
// address keeps its slashes (they are its address's own).
inline CString PublishedPictureName(const CString& picture) {
  const CString afterBackslash = picture.Mid(picture.ReverseFind('\\') + 1);
  if (IsWebAddress(afterBackslash)) return afterBackslash;
  return afterBackslash.Mid(afterBackslash.ReverseFind('/') + 1);
}
