// The name under which a slide's picture is published, and whether the place it would take stays
// inside the publish folder. The markup's address, the copying and the host's check of what was
// published take the same rule, so that every address finds its file; whole in this header, so
// that the stand-in host applies the rule without linking the module.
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

// A picture's name is joined to a folder of the site, so it must name a file in that folder and
// nothing else: a "/" would reach into other folders.
inline bool IsPlainFileName(const CString& name) {
  return !name.IsEmpty() && name.Find('/') < 0 && name != _T(".") && name != _T("..");
}

// Whether a sub-folder (from the host's publish-folder list) stays below the folder it is joined
// to once its "." and ".." steps are taken.
inline bool StaysBelow(const CString& sub) {
  int depth = 0;
  int start = 0;
  const int length = sub.GetLength();
  for (int i = 0; i <= length; ++i) {
    if (i < length && sub[i] != '\\' && sub[i] != '/') continue;
    const CString step = sub.Mid(start, i - start);
    start = i + 1;
    if (step == _T("..")) {
      if (--depth < 0) return false;
    } else if (!step.IsEmpty() && step != _T(".")) {
      ++depth;
    }
  }
  return true;
}
