// The checks around a publish of the stand-in host.
#include "host/verbs/publish_check.h"

#include <algorithm>
#include <unordered_map>

#include "afx/file_ops.h"
#include "extension/slide_entry.h"
#include "host/frame/host_failure.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"
#include "host/verbs/publish_page.h"
#include "output/picture_name.h"

namespace {

// The size of the regular file at path (Windows form); -1 when there is none.
long long FileSize(const CString& path) {
  if (AfxGetPathKind(path) != LvPathKind::file) return -1;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return -1;
  return static_cast<long long>(file.GetLength());
}

CString Lower(CString text) { return text.MakeLower(); }

CString Below(const CString& folder, const CString& sub, const CString& name) {
  return folder + (sub.IsEmpty() ? CString() : sub + _T("\\")) + name;
}

// Whether path (as the user reads it) lies inside folder (the same), without regard to case.
bool Inside(const std::string& path, const std::string& folder) {
  const CString p = Lower(StringFromUtf8(path)), f = Lower(StringFromUtf8(folder));
  if (p.GetLength() <= f.GetLength() || p.Left(f.GetLength()) != f) return false;
  const WCHAR last = f[f.GetLength() - 1], next = p[f.GetLength()];
  return last == '/' || last == '\\' || next == '/' || next == '\\';
}

// The name a file picture is published under, by the object's rule; "" when that is no name of a
// file in one folder.
CString PublishedName(const CString& picture) {
  const CString name = PublishedPictureName(picture);
  return name == _T(".") || name == _T("..") ? CString() : name;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

}  // namespace

bool IsWebPicture(const CString& picture) { return IsWebAddress(picture.Mid(picture.ReverseFind('\\') + 1)); }

std::string SlidesText(const std::vector<int>& slides) {
  std::string text = slides.size() == 1 ? "slide " : "slides ";
  for (size_t i = 0; i < slides.size(); ++i) {
    if (i > 0) text += i + 1 == slides.size() ? " and " : ", ";
    text += std::to_string(slides[i]);
  }
  return text;
}

CString SubFolderFor(const CString& name, const std::vector<CString>& folders) {
  int separator = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
  CString component = name.Mid(separator + 1);
  int dot = component.ReverseFind('.');
  if (dot < 0) return CString();
  CString extension = component.Mid(dot + 1);
  extension.MakeLower();
  CString sub;
  for (const CString& entry : folders) {
    CString key, folder;
    AfxExtractSubString(key, entry, 0, '|');
    AfxExtractSubString(folder, entry, 1, '|');
    if (key.MakeLower() == extension) sub = folder.MakeLower();
  }
  return sub;
}

PublishCheck::PublishCheck(const CZentaraExtension& object, const CString& outFolder, const HostContext& context)
    : m_slides(static_cast<int>(object.m_arrSlides.GetSize())), m_rows(object.m_nRows), m_columns(object.m_nColumns) {
  const CString root = context.root.IsEmpty() ? outFolder : context.root;
  std::unordered_map<std::string, size_t> bySource;  // the pictures by their full path in lower case
  for (int i = 0; i < object.m_arrSlides.GetSize(); ++i) {
    const CString picture = SlideEntry::ImageOf(object.m_arrSlides[i]);
    // Empty pictures and web addresses are no files: the object copies nothing for them.
    if (picture.IsEmpty() || IsWebPicture(picture)) continue;
    const std::string source = U8(Lower(StringFromUtf8(DisplayPath(picture))));
    const auto known = bySource.find(source);
    if (known != bySource.end()) {
      m_pictures[known->second].slides.push_back(i + 1);
      continue;
    }
    bySource[source] = m_pictures.size();
    const CString name = PublishedName(picture);
    CString target = name.IsEmpty() ? CString() : Below(root, SubFolderFor(picture, context.publishFolders), name);
    // The object writes nothing outside the publish root.
    if (!target.IsEmpty() && !Inside(DisplayPath(target), DisplayPath(root))) target.Empty();
    m_pictures.push_back({picture, target, {i + 1}});
  }
}

void PublishCheck::RefuseCollisions() const {
  std::vector<std::string> clashes;
  std::unordered_map<std::string, const Picture*> byTarget;  // by the published path in lower case
  for (const Picture& picture : m_pictures) {
    if (picture.target.IsEmpty()) continue;
    const std::string target = DisplayPath(picture.target);
    const Picture*& first = byTarget[U8(Lower(StringFromUtf8(target)))];
    if (!first) {
      first = &picture;
      continue;
    }
    clashes.push_back(DisplayPath(first->target) + " from both " + U8(first->text) + " (" + SlidesText(first->slides) + ") and " + U8(picture.text) +
                      " (" + SlidesText(picture.slides) + ")");
  }
  if (!clashes.empty()) Fail("publish: two pictures would be published as one file: " + Joined(clashes) + "; nothing was published");
}

void PublishCheck::Expect(const CString& path, long long size) { m_expected.push_back({path, size}); }

void PublishCheck::ExpectScrollLibrary(const CString& outFolder, const HostContext& context) {
  // The object writes their whole path in lower case; the folder is named here as the user named it.
  for (const char* name : {"locomotive-scroll.min.css", "locomotive-scroll.min.js"}) {
    const CString file = StringFromUtf8(name);
    const CString package = RepositoryFile((std::string("node_modules/locomotive-scroll/dist/") + name).c_str());
    Expect(Below(outFolder, SubFolderFor(file, context.publishFolders), file), FileSize(HostPath(package)));
  }
}

std::vector<std::string> PublishCheck::PictureProblems() const {
  std::vector<std::string> problems;
  for (const Picture& picture : m_pictures) {
    const long long size = FileSize(picture.text);
    std::string problem;
    if (size < 0) {
      problem = "file not found";
    } else if (picture.target.IsEmpty()) {
      problem = "not copied: its place would lie outside the publish folder";
    } else {
      const long long copied = FileSize(picture.target);
      if (copied < 0) problem = "not copied to " + DisplayPath(picture.target);
      else if (copied != size) problem = "not copied whole to " + DisplayPath(picture.target) + " (" + std::to_string(copied) + " of " + std::to_string(size) + " bytes)";
    }
    if (!problem.empty()) problems.push_back("the picture of " + SlidesText(picture.slides) + ", " + U8(picture.text) + " (" + problem + ")");
  }
  return problems;
}

void PublishCheck::Verify(const CString& markup) const {
  std::vector<std::string> problems;
  for (const ExpectedFile& file : m_expected) {
    const long long size = FileSize(file.path);
    std::string problem;
    if (size < 0) problem = "missing";
    else if (file.size >= 0 && size != file.size) problem = std::to_string(size) + " of " + std::to_string(file.size) + " bytes";
    if (!problem.empty()) problems.push_back(DisplayPath(file.path) + " (" + problem + ")");
  }
  for (const std::string& problem : PictureProblems()) problems.push_back(problem);

  const int slides = m_slides, rows = m_rows, columns = m_columns;
  std::string noTiles;
  if (slides < 2) noTiles = "it has " + std::to_string(slides) + (slides == 1 ? " slide" : " slides") + ", and a wall needs two or more";
  else if (rows <= 0) noTiles = "it has " + std::to_string(rows) + " rows";
  else if (columns <= 0) noTiles = "it has " + std::to_string(columns) + " columns";
  // The wall's element opens the markup on a line of its own; its tiles follow right after it.
  const int firstLineEnd = markup.Find(_T("\r\n"));
  const bool tiles = firstLineEnd >= 0 && markup.Mid(firstLineEnd + 2, 27) == _T("<div class=\"tiles-wrapper\">");
  std::string failure;
  if (noTiles.empty() && !tiles)
    failure = "publish: the wall of " + std::to_string(rows) + " rows and " + std::to_string(columns) +
              " columns is too large for the object's markup and was published without its tiles";
  if (!problems.empty())
    failure += (failure.empty() ? "" : "; ") + std::string("publish: the page was not published whole: ") + Joined(problems);
  if (!failure.empty()) Fail(failure);
  if (!noTiles.empty()) WriteErr("lumivane: warning: the wall has no tiles: " + noTiles + "\n");
}

std::vector<PublishedPicture> PublishCheck::Pictures() const {
  std::vector<PublishedPicture> pictures;
  for (const Picture& picture : m_pictures)
    if (!picture.target.IsEmpty() && FileSize(picture.text) >= 0) pictures.push_back({picture.text, picture.target});
  return pictures;
}

std::vector<PublishedPicture> PublishedPictures(const CZentaraExtension& object, const CString& outFolder,
                                                const HostContext& context) {
  return PublishCheck(object, outFolder, context).Pictures();
}
