// The checks around a publish of the stand-in host.
#include "host/verbs/publish_check.h"

#include <algorithm>
#include <map>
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
  ULONGLONG size = 0;
  return AfxGetPathKind(path, &size) == LvPathKind::file ? static_cast<long long>(size) : -1;
}

CString Lower(CString text) { return text.MakeLower(); }

CString Below(const CString& folder, const CString& sub, const CString& name) {
  return folder + (sub.IsEmpty() ? CString() : sub + _T("\\")) + name;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

// An address of the page as its reader sees it: the path below the folder it starts from, with "/".
std::string AddressText(const CString& relative) {
  CString address = relative;
  address.Replace('\\', '/');
  return U8(address);
}

// The names that folders hold, as the system stores them, each folder read once.
class StoredNames {
 public:
  // The name the folder holds for step: step itself, another that differs from it only in letter
  // case, or "" when it holds neither.
  CString Find(const CString& folder, const CString& step) {
    Listing& listing = m_folders[folder];
    if (!listing.read) {
      std::vector<CString> names;
      AfxGetFolderNames(folder, names);
      for (const CString& name : names) {
        listing.exact.insert(name);
        listing.byLowerCase.emplace(Lower(name), name);
      }
      listing.read = true;
    }
    if (listing.exact.count(step)) return step;
    const auto other = listing.byLowerCase.find(Lower(step));
    return other == listing.byLowerCase.end() ? CString() : other->second;
  }

 private:
  struct Listing {
    bool read = false;
    std::set<CString> exact;
    std::map<CString, CString> byLowerCase;
  };
  std::map<CString, Listing> m_folders;
};

// The problem of the file at relative below folder, which the page asks for by that path: a
// server on a disk that tells letter cases apart finds it only when each step is there in exactly
// its letter case. "" when there is none.
std::string SpellingProblem(StoredNames& stored, const CString& folder, const CString& relative) {
  CString reached = folder, found;
  bool exactly = true, somewhere = true;
  for (int start = 0; start <= relative.GetLength();) {
    int end = relative.Find('\\', start);
    if (end < 0) end = relative.GetLength();
    const CString step = relative.Mid(start, end - start);
    start = end + 1;
    if (step.IsEmpty() || step == _T(".")) continue;
    const CString name = somewhere ? stored.Find(reached, step) : CString();
    exactly = exactly && name == step;
    somewhere = somewhere && !name.IsEmpty();
    found += (found.IsEmpty() ? CString() : CString(_T("/"))) + (somewhere ? name : step);
    reached += (somewhere ? name : step) + _T("\\");
  }
  if (exactly) return "";
  return "the page asks for " + AddressText(relative) + ", which a server that tells letter cases apart does not find" +
         (somewhere ? ": the file there is " + U8(found) : std::string());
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
    : m_outFolder(outFolder),
      m_root(context.root.IsEmpty() ? outFolder : context.root),
      m_slides(static_cast<int>(object.m_arrSlides.GetSize())),
      m_rows(object.m_nRows),
      m_columns(object.m_nColumns) {
  // The pictures by the file the copy opens, or, for one that is not there, by the text itself.
  std::map<LvFileIdentity, size_t> byFile;
  std::unordered_map<std::string, size_t> byMissingText;
  for (int i = 0; i < object.m_arrSlides.GetSize(); ++i) {
    const CString picture = SlideEntry::ImageOf(object.m_arrSlides[i]);
    // Empty pictures and web addresses are no files: the object copies nothing for them.
    if (picture.IsEmpty() || IsWebPicture(picture)) continue;
    Picture found = {picture, false, {0, 0}, -1, {}, {}};
    ULONGLONG size = 0;
    found.found = AfxGetPathKind(picture, &size, &found.identity) == LvPathKind::file;
    found.size = found.found ? static_cast<long long>(size) : -1;
    size_t& index = found.found ? byFile.emplace(found.identity, m_pictures.size()).first->second
                                : byMissingText.emplace(U8(picture), m_pictures.size()).first->second;
    if (index == m_pictures.size()) m_pictures.push_back(found);
    Picture& known = m_pictures[index];
    known.slides.push_back(i + 1);

    // Its place, by the object's rule: nothing outside the publish root.
    const CString name = PublishedPictureName(picture), sub = SubFolderFor(picture, context.publishFolders);
    const CString target = IsPlainFileName(name) && StaysBelow(sub) ? Below(m_root, sub, name) : CString();
    auto place =
        std::find_if(known.places.begin(), known.places.end(), [&](const Place& p) { return p.target == target; });
    if (place == known.places.end()) place = known.places.insert(known.places.end(), {picture, sub, name, target, {}});
    place->slides.push_back(i + 1);
  }
}

void PublishCheck::RefuseCollisions() const {
  std::vector<std::string> clashes;
  const std::set<LvFileIdentity> sources = Sources();
  StoredNames stored;  // what each folder of the site holds already
  // The first picture published at each path, by the path in lower case, and its place there.
  std::unordered_map<std::string, std::pair<const Picture*, const Place*>> byTarget;
  for (const Picture& picture : m_pictures) {
    for (const Place& place : picture.places) {
      if (place.target.IsEmpty()) continue;
      auto first = byTarget.emplace(U8(Lower(place.target)), std::make_pair(&picture, &place)).first->second;
      if (first.first != &picture)
        clashes.push_back(DisplayPath(first.second->target) + " from both " + U8(first.first->text) + " (" +
                          SlidesText(first.first->slides) + ") and " + U8(picture.text) + " (" +
                          SlidesText(picture.slides) + ")");
      // A place that is another slide's picture: the object leaves it as it is, and the page
      // would show that picture for this one.
      // Only a file there already can be one (each folder is read once, not each place looked for).
      LvFileIdentity there;
      if (sources.size() < 2 || !picture.found || stored.Find(Below(m_root, place.sub, CString()), place.name).IsEmpty() ||
          !AfxGetFileIdentity(place.target, there) || there == picture.identity || !sources.count(there))
        continue;
      const auto other = std::find_if(m_pictures.begin(), m_pictures.end(),
                                      [&](const Picture& p) { return p.found && p.identity == there; });
      clashes.push_back(DisplayPath(place.target) + ", the picture of " + SlidesText(other->slides) +
                        ", would be replaced by " + U8(picture.text) + " (" + SlidesText(place.slides) + ")");
    }
  }
  if (!clashes.empty()) Fail("publish: two pictures would be published as one file: " + Joined(clashes) + "; nothing was published");
}

void PublishCheck::Expect(const CString& relative, long long size) { m_expected.push_back({relative, size}); }

void PublishCheck::ExpectScrollLibrary(const HostContext& context) {
  // The object writes their whole path in lower case; the folder is named here as the user named it.
  for (const char* name : {"locomotive-scroll.min.css", "locomotive-scroll.min.js"}) {
    const CString file = StringFromUtf8(name);
    const CString package = RepositoryFile((std::string("node_modules/locomotive-scroll/dist/") + name).c_str());
    Expect(Below(CString(), SubFolderFor(file, context.publishFolders), file), FileSize(package));
  }
}

std::vector<std::string> PublishCheck::PictureProblems(
    const std::function<std::string(const CString& folder, const CString& relative)>& spellingProblem) const {
  std::vector<std::string> problems;
  for (const Picture& picture : m_pictures) {
    for (const Place& place : picture.places) {
      std::string problem;
      if (!picture.found) {
        problem = "file not found";
      } else if (place.target.IsEmpty()) {
        problem = "not copied: its place would lie outside the publish folder";
      } else {
        const long long copied = FileSize(place.target);
        if (copied < 0)
          problem = "not copied to " + DisplayPath(place.target);
        else if (copied != picture.size)
          problem = "not copied whole to " + DisplayPath(place.target) + " (" + std::to_string(copied) + " of " +
                    std::to_string(picture.size) + " bytes)";
        else
          problem = spellingProblem(m_root, Below(CString(), place.sub, place.name));
      }
      // A missing picture is named once, with all the slides that show it.
      const std::vector<int>& slides = picture.found ? place.slides : picture.slides;
      const CString& text = picture.found ? place.text : picture.text;
      if (!problem.empty())
        problems.push_back("the picture of " + SlidesText(slides) + ", " + U8(text) + " (" + problem + ")");
      if (!picture.found) break;
    }
  }
  return problems;
}

void PublishCheck::Verify(const CString& markup) const {
  std::vector<std::string> problems;
  StoredNames stored;
  for (const ExpectedFile& file : m_expected) {
    const CString path = m_outFolder + file.relative;
    const long long size = FileSize(path);
    std::string problem;
    if (size < 0)
      problem = "missing";
    else if (file.size >= 0 && size != file.size)
      problem = std::to_string(size) + " of " + std::to_string(file.size) + " bytes";
    else
      problem = SpellingProblem(stored, m_outFolder, file.relative);
    // Named as the page's address names it, not in the letter case a file was found in.
    if (!problem.empty())
      problems.push_back(DisplayPath(m_outFolder) + "/" + AddressText(file.relative) + " (" + problem + ")");
  }
  const auto spelling = [&](const CString& folder, const CString& relative) {
    return SpellingProblem(stored, folder, relative);
  };
  for (const std::string& problem : PictureProblems(spelling)) problems.push_back(problem);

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
    for (const Place& place : picture.places)
      if (picture.found && !place.target.IsEmpty()) pictures.push_back({picture.text, place.target});
  return pictures;
}

std::set<LvFileIdentity> PublishCheck::Sources() const {
  std::set<LvFileIdentity> sources;
  for (const Picture& picture : m_pictures)
    if (picture.found) sources.insert(picture.identity);
  return sources;
}
