// Publishing: the slides' pictures and the scroll library's two files copied into the site, in
// the folders that the addresses in the markup and the head links point to.
#include "output/publishing.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "afx/file_ops.h"
#include "extension/extension_object.h"
#include "extension/slide_entry.h"
#include "module/module.h"
#include "output/picture_name.h"
#include "output/style_values.h"

namespace {

// Copies a picture whole over its published copy, which stays as it was when the copy fails; a
// picture that cannot be copied is passed over (the host checks what was published). A place that
// is the picture of a slide (isSource) is never written: a picture published onto itself, under
// whatever spelling, stays the user's file.
void CopyPicture(const CString& picture, const CString& target,
                 const std::function<bool(const LvFileIdentity&)>& isSource) {
  try {
    AfxCopyFile(picture, target, isSource);
  } catch (CFileException* e) {
    e->Delete();
  }
}

// The files that the slides' pictures are.
std::set<LvFileIdentity> SourcesOf(const CStringArray& slides) {
  std::set<LvFileIdentity> sources;
  for (int i = 0; i < slides.GetSize(); ++i) {
    LvFileIdentity identity;
    if (AfxGetFileIdentity(SlideEntry::ImageOf(slides[i]), identity)) sources.insert(identity);
  }
  return sources;
}

}  // namespace

int CreateFolderPath(LPCWSTR lpszPath) { return AfxCreateFolderPath(lpszPath); }

int WriteResourceFile(LPCWSTR lpszName, LPCWSTR lpszType, LPCWSTR lpszFolder) {
  HINSTANCE hInstance = GetExtensionInstance();
  HRSRC hResource = FindResourceW(hInstance, lpszName, lpszType);
  if (!hResource) return 1;
  HGLOBAL hData = LoadResource(hInstance, hResource);
  const void* bytes = hData ? LockResource(hData) : nullptr;
  if (!bytes) return 1;
  const DWORD size = SizeofResource(hInstance, hResource);

  CString folder(lpszFolder);
  CString path = folder;
  while (!path.IsEmpty() && path[path.GetLength() - 1] == '\\') path = path.Left(path.GetLength() - 1);
  // An empty folder means the current one; a lone backslash would put the file at the top of the
  // drive instead.
  path = (path.IsEmpty() && folder.IsEmpty()) ? CString(lpszName) : path + _T("\\") + lpszName;
  path.MakeLower();

  try {
    AfxReplaceFile(path, bytes, size);
  } catch (CFileException* e) {
    e->Delete();
    return 0;
  }
  return 1;
}

CString CZentaraExtension::GetPublishRoot(LPCWSTR lpszFolder) {
  return m_strRootFolder.IsEmpty() ? CString(lpszFolder) : m_strRootFolder;
}

CString CZentaraExtension::PrepareImagesFolder(LPCWSTR lpszRoot, LPCWSTR lpszFileName) {
  CString sub = GetPublishSubFolder(lpszFileName);
  CreateFolderPath(CString(lpszRoot) + sub);
  return sub.IsEmpty() ? CString() : sub + _T("\\");
}

int CZentaraExtension::CopyFiles(LPCWSTR lpszFolder, LPCWSTR) {
  const CString folder(lpszFolder);
  // The slides' pictures are looked for only once a picture's place holds a file already.
  std::optional<std::set<LvFileIdentity>> sources;
  const auto isSource = [&](const LvFileIdentity& file) {
    if (!sources) sources = SourcesOf(m_arrSlides);
    return sources->count(file) > 0;
  };
  // Each picture's folder is made the first time a picture goes there, not again for every
  // picture: a wall of many pictures would otherwise ask the system for every level of the path
  // once a picture.
  std::map<CString, CString> prepared;  // sub-folder -> the part PrepareImagesFolder gave for it
  for (int i = 0; i < m_arrSlides.GetSize(); ++i) {
    const CString picture = SlideEntry::ImageOf(m_arrSlides[i]);
    const CString root = GetPublishRoot(folder);
    const CString name = PublishedPictureName(picture);
    const CString sub = GetPublishSubFolder(picture);
    // A project may come from anywhere: nothing it names is written outside the publish root.
    if (!StaysBelow(sub)) continue;
    auto place = prepared.find(sub);
    if (place == prepared.end()) place = prepared.emplace(sub, PrepareImagesFolder(root, picture)).first;
    if (!IsPlainFileName(name)) continue;
    CopyPicture(picture, root + place->second + name, isSource);
  }
  WriteResourceFile(_T("locomotive-scroll.min.css"), _T("CSS"), folder + PrepareImagesFolder(folder, _T("x.css")));
  WriteResourceFile(_T("locomotive-scroll.min.js"), _T("JS"), folder + PrepareImagesFolder(folder, _T("x.js")));
  return 1;
}
