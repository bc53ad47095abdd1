// The wall's markup, and the rule that finds the sub-folder the host assigned to a kind of file.
#include <vector>

#include "extension/extension_object.h"
#include "output/layout.h"
#include "output/style_values.h"

int LayoutMode(int nOrientation, int nAngle) {
  if (nAngle != 0 && (nOrientation == 0 || nOrientation == 1)) return nOrientation + 2;
  return nOrientation;
}

namespace {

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

// The most characters a wall's tiles may take: 64 times a 99 x 99 wall of ordinary slides.
const unsigned long long kMaxWallCharacters = 64ull * 1024 * 1024;

bool IsWebAddress(const CString& address) {
  CString lower = address;
  lower.MakeLower();
  return lower.Find(_T("http:")) >= 0 || lower.Find(_T("https:")) >= 0;
}

}  // namespace

CString CZentaraExtension::GetHtml(LPCWSTR) {
  if (m_strParallaxSpeeds.IsEmpty()) m_strParallaxSpeeds = _T("1,-1,1,-1");
  const std::vector<CString> speeds = SplitSpeeds(m_strParallaxSpeeds);

  const CString outerStart = _T("<div class=\"tiles\" id=\"$ID$\">\r\n");
  const CString end = _T("</div>\r\n");

  CString text;
  text += outerStart;
  int slideCount = m_arrSlides.GetSize();
  const int mode = LayoutMode(m_nOrientation, m_nAngle);
  const bool columns = mode == 0 || mode == 2;
  const int lineCount = columns ? m_nColumns : m_nRows;
  const int tilesPerLine = columns ? m_nRows : m_nColumns;
  const CString lineStart = CString(_T("<div class=\"tile-")) + (columns ? _T("column") : _T("row")) +
                            _T("\" data-scroll data-scroll-speed=\"");
  const CString lineRest = CString(_T("\" data-scroll-target=\"#$ID$\" data-scroll-direction=\"")) +
                           ((mode == 1 || mode == 3) ? _T("horizontal") : _T("vertical")) + _T("\">\r\n");
  std::vector<CString> tiles;
  unsigned long long size = 0;
  if (slideCount >= 2) {
    // A tile's text depends only on its slide, so each slide's text is made once and the wall is
    // then one append per tile: the work grows with the size of the text, nothing more.
    tiles.reserve(static_cast<size_t>(slideCount));
    size_t allTiles = 0;
    for (int s = 0; s < slideCount; ++s) {
      CString image = ExtractField(m_arrSlides[s], 0, '|');
      int slash = image.ReverseFind('\\');
      if (slash >= 0) image = image.Mid(slash + 1);
      CString address = image;
      if (!IsWebAddress(image)) {
        CString sub = GetPublishSubFolder(image);
        address = GetSharedFolder() + (sub.IsEmpty() ? CString() : sub + _T("/")) + image;
      }
      CString tile = _T("<div class=\"tile-image\" style=\"background-image:url(") + address + _T(")\">");
      CString link = ExtractField(m_arrSlides[s], 1, '|');
      if (!link.IsEmpty()) {
        int p = link.Find(_T("file://"));
        int lastBackslash = link.ReverseFind('\\');
        if (p >= 0 && lastBackslash > p) {
          CString sub = GetPublishSubFolder(link);
          link = link.Left(p) + _T("./") + (sub.IsEmpty() ? CString() : sub + _T("/")) + link.Mid(lastBackslash + 1);
        }
        tile += _T("\r\n<a href=\"") + link + _T("\" target=\"") + ExtractField(m_arrSlides[s], 2, '|') + _T("\"></a>\r\n");
      }
      tile += end;
      allTiles += static_cast<size_t>(tile.GetLength());
      tiles.push_back(tile);
    }

    // The length of the wall's text, worked out before writing it (64-bit and saturating, so
    // that rows and columns from a damaged project cannot overflow it).
    const unsigned long long kLimit = kMaxWallCharacters;
    if (lineCount > 0 && tilesPerLine > 0) {
      // Tiles of the whole wall: full rounds through the slides plus the first ones again.
      unsigned long long count = static_cast<unsigned long long>(lineCount) * static_cast<unsigned long long>(tilesPerLine);
      unsigned long long rounds = count / static_cast<unsigned long long>(slideCount);
      size = allTiles != 0 && rounds > kLimit / allTiles ? kLimit : rounds * allTiles;
      for (size_t s = 0; s < count % static_cast<size_t>(slideCount) && size < kLimit; ++s)
        size += static_cast<unsigned long long>(tiles[s].GetLength());
    }
    for (int i = 0; i < lineCount && size < kLimit; ++i)
      size += static_cast<unsigned long long>(lineStart.GetLength() + speeds[static_cast<size_t>(i) % speeds.size()].GetLength() +
                                              lineRest.GetLength() + end.GetLength());
    // A wall far beyond anything the editor makes (its rows and columns stop at 99) would need
    // more memory than a publish can have: it is written without its tiles, as a wall with a
    // single slide is, so that the page stays whole and the host keeps running.
    if (size >= kLimit) slideCount = 0;
  }
  if (slideCount >= 2) {
    text.Preallocate(text.GetLength() + static_cast<int>(size) + m_strTitle.GetLength() + m_strSubtitle.GetLength() + 512);
    text += _T("<div class=\"tiles-wrapper\">\r\n");
    size_t k = 0;
    for (int i = 0; i < lineCount; ++i) {
      text += lineStart;
      text += speeds[static_cast<size_t>(i) % speeds.size()];
      text += lineRest;
      for (int t = 0; t < tilesPerLine; ++t, ++k) text += tiles[k % static_cast<size_t>(slideCount)];
      text += end;
    }
    text += end;
  }
  if (!m_strTitle.IsEmpty() || !m_strSubtitle.IsEmpty()) {
    text += _T("<div class=\"tiles-content\">\r\n");
    if (!m_strTitle.IsEmpty())
      text += _T("<div class=\"tiles-title\" data-scroll data-scroll-direction=\"horizontal\" data-scroll-speed=\"") +
              FormatInt(m_nTitleSpeed) + _T("\">") + m_strTitle + _T("</div>\r\n");
    if (!m_strSubtitle.IsEmpty())
      text += _T("<div class=\"tiles-description\" data-scroll data-scroll-direction=\"horizontal\" data-scroll-speed=\"") +
              FormatInt(m_nSubtitleSpeed) + _T("\">") + m_strSubtitle + _T("</div>\r\n");
    text += end;
  }
  text += end;
  return text;
}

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
