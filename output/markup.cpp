// The wall's markup, and the rule that finds the sub-folder the host assigned to a kind of file.
//
// The markup is built in four steps a reader can take one at a time: the addresses of a slide's
// picture and link, the text of one tile, the text of one line of tiles, and the wall that puts
// lines and tiles together once it knows the text fits in memory.
#include <algorithm>
#include <functional>
#include <vector>

#include "extension/extension_object.h"
#include "extension/slide_entry.h"
#include "output/layout.h"
#include "output/page_text_escapes.h"
#include "output/picture_name.h"
#include "output/style_values.h"

int LayoutMode(int nOrientation, int nAngle) {
  if (nAngle != 0 && (nOrientation == 0 || nOrientation == 1)) return nOrientation + 2;
  return nOrientation;
}

namespace {

const WCHAR kEnd[] = _T("</div>\r\n");

// The sub-folder the host gave to the extension of a file name ("" for none).
using SubFolderRule = std::function<CString(const CString&)>;

CString SubFolderPrefix(const SubFolderRule& subFolder, const CString& fileName) {
  CString sub = subFolder(fileName);
  return sub.IsEmpty() ? CString() : sub + _T("/");
}

// --- addresses ---

// The picture's address as url(...) holds it: a web address as written; a file by its published
// name, behind the shared folder and the picture's sub-folder. The shared folder is the host's
// own address prefix and keeps its "%", "#" and "?"; in the sub-folder and the file name they are
// characters of a file's path, and encoded as such.
CString ImageUrl(const CString& imageField, const CString& sharedFolder, const SubFolderRule& subFolder) {
  const CString image = PublishedPictureName(imageField);
  if (IsWebAddress(image)) return EscapeCssUrl(image);
  return EscapeCssUrl(sharedFolder) + EscapeCssUrlFilePath(SubFolderPrefix(subFolder, image) + image);
}

// The link's address: a "file://" address of a local document points at the copy in the
// document's sub-folder of the site; any other address stays as typed.
CString LinkAddress(const CString& link, const SubFolderRule& subFolder) {
  int p = link.Find(_T("file://"));
  int lastBackslash = link.ReverseFind('\\');
  if (p < 0 || lastBackslash <= p) return link;
  return link.Left(p) + _T("./") + SubFolderPrefix(subFolder, link) + link.Mid(lastBackslash + 1);
}

// --- one tile ---

// The url(...) stands inside a style attribute, which the browser decodes before it reads the
// style: its text is written as attribute values are. A linked tile's anchor is named by its
// address, so that a screen reader has something to announce.
CString TileText(const CString& entry, const CString& sharedFolder, const SubFolderRule& subFolder) {
  const SlideEntry slide = SlideEntry::Parse(entry);
  CString tile = _T("<div class=\"tile-image\" style=\"background-image:url(") +
                 EscapeAttribute(ImageUrl(slide.strImage, sharedFolder, subFolder)) + _T(")\">");
  if (!slide.strLink.IsEmpty()) {
    const CString href = EscapeAttribute(LinkAddress(slide.strLink, subFolder));
    tile += _T("\r\n<a href=\"") + href + _T("\" target=\"") + EscapeAttribute(slide.strTarget) +
            _T("\" aria-label=\"") + href + _T("\"></a>\r\n");
  }
  tile += kEnd;
  return tile;
}

// --- one line ---

// The speed list: one item per comma-separated field, empty ones included, each freed of the
// blanks and apostrophes a user may have typed around it.
std::vector<CString> SplitSpeeds(const CString& text) {
  std::vector<CString> items;
  int start = 0;
  for (;;) {
    int comma = text.Find(',', start);
    CString item = comma < 0 ? text.Mid(start) : text.Mid(start, comma - start);
    item.TrimLeft();
    item.TrimRight();
    item.TrimLeft('\'');
    item.TrimRight('\'');
    items.push_back(item);
    if (comma < 0) return items;
    start = comma + 1;
  }
}

// The lines of a wall: columns in the two vertical modes, rows otherwise, each opened by its
// own start text (which carries its speed).
class WallLines {
 public:
  WallLines(int mode, int nRows, int nColumns, const CString& speedList) {
    const bool columns = mode == 0 || mode == 2;
    m_nCount = columns ? nColumns : nRows;
    m_nTilesPerLine = columns ? nRows : nColumns;
    const CString before = CString(_T("<div class=\"tile-")) + (columns ? _T("column") : _T("row")) +
                           _T("\" data-scroll data-scroll-speed=\"");
    const CString after = CString(_T("\" data-scroll-target=\"#$ID$\" data-scroll-direction=\"")) +
                          ((mode == 1 || mode == 3) ? _T("horizontal") : _T("vertical")) + _T("\">\r\n");
    for (const CString& speed : SplitSpeeds(speedList)) m_starts.push_back(before + EscapeAttribute(speed) + after);
  }

  int Count() const { return m_nCount; }
  int TilesPerLine() const { return m_nTilesPerLine; }
  // Line i takes the speeds in turn.
  const CString& Start(int i) const { return m_starts[static_cast<size_t>(i) % m_starts.size()]; }

 private:
  int m_nCount = 0;
  int m_nTilesPerLine = 0;
  std::vector<CString> m_starts;
};

// --- the wall ---

// The most characters a wall's tiles may take: 64 times a 99 x 99 wall of ordinary slides.
const unsigned long long kMaxWallCharacters = 64ull * 1024 * 1024;

// The host puts the object's element id in place of every "$ID$" of the markup it is given: room
// for ids of up to this many characters more than the placeholder (the wrapper's id and each
// line's scroll target) lets it do so in the markup's own buffer.
const int kElementIdRoom = 16;

// The length of the wrapper's lines and tiles, worked out before writing them (64-bit and
// saturating at kMaxWallCharacters, so rows and columns from a damaged project cannot overflow).
unsigned long long WallLength(const WallLines& lines, const std::vector<CString>& tiles) {
  const unsigned long long kLimit = kMaxWallCharacters;
  unsigned long long size = 0;
  if (lines.Count() > 0 && lines.TilesPerLine() > 0) {
    unsigned long long allTiles = 0;
    for (const CString& tile : tiles) allTiles += static_cast<unsigned long long>(tile.GetLength());
    // Tiles of the whole wall: full rounds through the slides plus the first ones again.
    const unsigned long long count = static_cast<unsigned long long>(lines.Count()) * static_cast<unsigned long long>(lines.TilesPerLine());
    const unsigned long long rounds = count / tiles.size();
    size = allTiles != 0 && rounds > kLimit / allTiles ? kLimit : rounds * allTiles;
    for (size_t s = 0; s < count % tiles.size() && size < kLimit; ++s) size += static_cast<unsigned long long>(tiles[s].GetLength());
  }
  const unsigned long long endLength = sizeof(kEnd) / sizeof(kEnd[0]) - 1;
  for (int i = 0; i < lines.Count() && size < kLimit; ++i)
    size += static_cast<unsigned long long>(lines.Start(i).GetLength()) + endLength;
  return size < kLimit ? size : kLimit;
}

// The wrapper with its lines; tile k of the wall shows slide k mod the slide count.
void AppendWrapper(CString& text, const WallLines& lines, const std::vector<CString>& tiles) {
  text += _T("<div class=\"tiles-wrapper\">\r\n");
  size_t k = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    text += lines.Start(i);
    for (int t = 0; t < lines.TilesPerLine(); ++t, ++k) text += tiles[k % tiles.size()];
    text += kEnd;
  }
  text += kEnd;
}

void AppendTextOverlay(CString& text, const CString& title, int titleSpeed, const CString& subtitle, int subtitleSpeed) {
  if (title.IsEmpty() && subtitle.IsEmpty()) return;
  text += _T("<div class=\"tiles-content\">\r\n");
  if (!title.IsEmpty())
    text += _T("<div class=\"tiles-title\" data-scroll data-scroll-direction=\"horizontal\" data-scroll-speed=\"") +
            FormatInt(titleSpeed) + _T("\">") + title + _T("</div>\r\n");
  if (!subtitle.IsEmpty())
    text += _T("<div class=\"tiles-description\" data-scroll data-scroll-direction=\"horizontal\" data-scroll-speed=\"") +
            FormatInt(subtitleSpeed) + _T("\">") + subtitle + _T("</div>\r\n");
  text += kEnd;
}

}  // namespace

CString CZentaraExtension::GetHtml(LPCWSTR) {
  if (m_strParallaxSpeeds.IsEmpty()) m_strParallaxSpeeds = _T("1,-1,1,-1");

  CString text = _T("<div class=\"tiles\" id=\"$ID$\">\r\n");
  // One slide is not enough for a wall: only the text overlay is written then.
  if (m_arrSlides.GetSize() >= 2) {
    const WallLines lines(LayoutMode(m_nOrientation, m_nAngle), m_nRows, m_nColumns, m_strParallaxSpeeds);
    // A tile's text depends only on its slide, so each slide's text is made once and the wall is
    // then one append per tile: the work grows with the size of the text, nothing more.
    const CString sharedFolder = GetSharedFolder();
    const SubFolderRule subFolder = [this](const CString& name) { return GetPublishSubFolder(name); };
    std::vector<CString> tiles;
    tiles.reserve(static_cast<size_t>(m_arrSlides.GetSize()));
    for (int s = 0; s < m_arrSlides.GetSize(); ++s) tiles.push_back(TileText(m_arrSlides[s], sharedFolder, subFolder));

    // A wall far beyond anything the editor makes (its rows and columns stop at 99) would need
    // more memory than a publish can have: it is written without its tiles, as a wall with a
    // single slide is, so that the page stays whole and the host keeps running.
    const unsigned long long size = WallLength(lines, tiles);
    if (size < kMaxWallCharacters) {
      const int idRoom = (1 + std::max(0, lines.Count())) * kElementIdRoom;
      text.Preallocate(text.GetLength() + static_cast<int>(size) + m_strTitle.GetLength() + m_strSubtitle.GetLength() + 512 + idRoom);
      AppendWrapper(text, lines, tiles);
    }
  }
  AppendTextOverlay(text, m_strTitle, m_nTitleSpeed, m_strSubtitle, m_nSubtitleSpeed);
  text += kEnd;
  return text;
}

// The host context the markup's addresses are made from: the shared folder's prefix, and the
// publish folder of a file's kind.
CString CZentaraExtension::GetSharedFolder() { return m_strSharedFolder; }

CString CZentaraExtension::GetPublishSubFolder(LPCWSTR lpszFileName) {
  CString name(lpszFileName);
  int separator = name.ReverseFind('\\');
  int slash = name.ReverseFind('/');
  if (slash > separator) separator = slash;
  CString component = name.Mid(separator + 1);
  int dot = component.ReverseFind('.');
  if (dot < 0) return CString();
  CString extension = component.Mid(dot);
  extension.MakeLower();
  extension.Remove('.');

  CString result;
  for (int i = 0; i < m_arrPublishFolders.GetSize(); ++i) {
    m_arrPublishFolders[i].MakeLower();
    if (ExtractField(m_arrPublishFolders[i], 0, '|') == extension) result = ExtractField(m_arrPublishFolders[i], 1, '|');
  }
  return result;
}
