// The stand-in host's published page.
#include "host/verbs/publish_page.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "afx/file_ops.h"
#include "host/frame/host_failure.h"
#include "host/frame/host_files.h"
#include "host/frame/host_output.h"
#include "host/frame/host_paths.h"
#include "host/placeholders/placeholders.h"
#include "host/verbs/publish_check.h"
#include "host/verbs/verbs.h"

namespace {

const WCHAR kCrLf[] = _T("\r\n");

CString Ascii(const std::string& s) { return StringFromUtf8(s); }

}  // namespace

// The breakpoints stored in the project that this host knows, widest first, so that narrower
// media queries come later and win.
std::vector<int> StoredBreakpoints(const CZentaraExtension& object) {
  std::vector<int> widths;
  POSITION pos = object.m_mapBreakpoints.GetStartPosition();
  while (pos) {
    CString key, value;
    object.m_mapBreakpoints.GetNextAssoc(pos, key, value);
    if (key.IsEmpty() || key.GetLength() > 6) continue;
    bool digits = true;
    for (int i = 0; i < key.GetLength(); ++i) digits = digits && key[i] >= '0' && key[i] <= '9';
    if (!digits || key[0] == '0') continue;  // also leaves out the base breakpoint, "0"
    widths.push_back(std::atoi(U8(key).c_str()));
  }
  std::sort(widths.rbegin(), widths.rend());
  return widths;
}

namespace {

// A font family as a CSS string: quotes and backslashes escaped, no "<" that could end the
// style element, and every control character as its hex escape (a raw line break would end the
// string, and what follows would become rules of the page).
CString CssString(const CString& text) {
  static const WCHAR kHex[] = _T("0123456789abcdef");
  CString out = _T("\"");
  for (int i = 0; i < text.GetLength(); ++i) {
    WCHAR ch = text[i];
    if (ch < 0x20 || ch == 0x7F) {
      out += '\\';
      if (ch >= 0x10) out += kHex[ch >> 4];
      out += kHex[ch & 0xF];
      out += ' ';
      continue;
    }
    if (ch == '"' || ch == '\\') out += '\\';
    if (ch == '<') out += _T("\\3C ");
    else out += ch;
  }
  return out + _T("\"");
}

CString Lines(std::initializer_list<const WCHAR*> lines) {
  CString text;
  for (const WCHAR* line : lines) {
    text += line;
    text += kCrLf;
  }
  return text;
}

}  // namespace

void MakeFolders(const CString& folder) {
  CString path = folder;
  while (path.GetLength() > 1 && path[path.GetLength() - 1] == '\\') path = path.Left(path.GetLength() - 1);
  AfxCreateFolderPath(path);
  switch (AfxGetPathKind(path)) {
    case LvPathKind::folder: return;
    case LvPathKind::missing: Fail(DisplayPath(path) + ": the folder could not be created");
    default: Fail(DisplayPath(path) + ": is not a folder");
  }
}

namespace {

// What the object gives for the page, asked for in the order a publishing host asks.
struct ObjectOutput {
  CString head, markup, styles, script;
  CStringArray resources, fonts;
};

void AskObject(CZentaraExtension& object, const PublishOptions& options, ObjectOutput& out) {
  auto fill = [&](CString text) { return FillPlaceholders(std::move(text), options.id, options.height); };
  object.SetID(options.id);
  object.LoadBreakpointData(kBaseBreakpoint, 0);
  out.head = object.GetHeaderHtml();
  out.markup = fill(object.GetHtml(_T("index.html")));
  out.styles = fill(object.GetCSS());
  for (int width : StoredBreakpoints(object)) {
    out.styles += Ascii("@media (max-width: " + std::to_string(width) + "px)") + kCrLf + _T("{") + kCrLf;
    out.styles += fill(object.GetBreakPointCSS(0, options.height, width, 0));
    out.styles += CString(_T("}")) + kCrLf;
  }
  out.script = object.GetDocumentReadyScript();
  object.IncludeResource(out.resources);
  object.IncludeFonts(out.fonts);
}

// Writes the host's resources the object asked for beside the page; their script links.
CString WriteResources(const CStringArray& resources, const CString& outFolder, const PublishOptions& options,
                       PublishCheck& check) {
  CString links;
  for (int i = 0; i < resources.GetSize(); ++i) {
    if (resources[i] != _T("jquery-1.12.4.min.js")) Fail("the object asks for " + U8(resources[i]) + ", which this host does not have");
    std::vector<BYTE> bytes = ReadWholeFile(options.jquery);
    WriteWholeFile(HostFile::At(outFolder + resources[i]), bytes);
    check.Expect(resources[i], static_cast<long long>(bytes.size()));
    links += _T("<script src=\"") + resources[i] + _T("\"></script>") + kCrLf;
  }
  return links;
}

// The host's page around the object's parts.
CString PageText(const ObjectOutput& out, const CString& resourceLinks, const PublishOptions& options) {
  CString fontRule;
  for (int i = 0; i < out.fonts.GetSize(); ++i)
    fontRule += (fontRule.IsEmpty() ? CString() : CString(_T(", "))) + CssString(out.fonts[i]);
  CString page;
  page.Preallocate(out.markup.GetLength() + out.styles.GetLength() + 4096);
  page += Lines({_T("<!DOCTYPE html>"), _T("<html lang=\"en\">"), _T("<head>"), _T("<meta charset=\"utf-8\">"),
                 _T("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">"),
                 _T("<title>Lumivane tile wall</title>"),
                 _T("<meta name=\"description\" content=\"A wall of pictures in motion: its lines glide against each other as the page scrolls.\">"),
                 // The page's own icon, four tiles, so that the browser asks the server for none; an
                 // address holds no blank, so the SVG's blanks are percent-encoded as well.
                 _T("<link rel=\"icon\" href=\"data:image/svg+xml,")
                 _T("%3Csvg%20xmlns='http://www.w3.org/2000/svg'%20viewBox='0%200%2016%2016'%3E%3Cg%20fill='%232b2b2b'%3E")
                 _T("%3Crect%20width='7'%20height='9'%20rx='1'/%3E%3Crect%20x='9'%20y='3'%20width='7'%20height='9'%20rx='1'/%3E")
                 _T("%3Crect%20y='11'%20width='7'%20height='5'%20rx='1'/%3E")
                 _T("%3Crect%20x='9'%20y='14'%20width='7'%20height='2'%20rx='1'/%3E%3C/g%3E%3C/svg%3E\">")});
  page += resourceLinks;
  page += out.head;
  page += Lines({_T("<style>"),
                 _T("body { margin: 0; font-family: Georgia, serif; color: #2b2b2b; background: #f3efe8; }"),
                 _T(".page-band { box-sizing: border-box; padding: 48px 8vw; }"),
                 _T(".page-band h1, .page-band h2 { margin: 0 0 12px; font-weight: normal; }"),
                 _T(".page-above { min-height: 220px; }"),
                 _T(".page-below { min-height: 900px; }")});
  if (!fontRule.IsEmpty()) page += _T("#") + ElementId(options.id) + _T(" { font-family: ") + fontRule + _T(", sans-serif; }") + kCrLf;
  page += out.styles;
  // A visitor whose system asks for less motion sees the wall still: the scroll library, which
  // moves each line at its own speed and makes the scrolling smooth, is not started, and the page
  // scrolls as pages do. The object's start-up script stays as it is; the host only decides
  // whether it runs (once, as the page loads).
  page += Lines({_T("</style>"), _T("<script>"),
                 _T("if (!(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches))"),
                 _T("$(document).ready(function()"), _T("{")});
  page += out.script;
  page += Lines({_T("});"), _T("</script>"), _T("</head>"), _T("<body>"), _T("<main data-scroll-container>"),
                 _T("<div class=\"page-band page-above\">"),
                 _T("<h1>Above the wall</h1>"),
                 _T("<p>The page goes on below: scroll, and the lines of the wall glide against each other.</p>"),
                 _T("</div>")});
  page += out.markup;
  page += Lines({_T("<div class=\"page-band page-below\">"), _T("<h2>Below the wall</h2>"),
                 _T("<p>Content after the tile wall.</p>"), _T("</div>"), _T("</main>"), _T("</body>"), _T("</html>")});

  return page;
}

}  // namespace

CString PublishPage(CZentaraExtension& object, const CString& outFolder, const PublishOptions& options) {
  PublishCheck check(object, outFolder, options.context);
  check.RefuseCollisions();

  ObjectOutput out;
  AskObject(object, options, out);

  MakeFolders(outFolder);
  const CString resourceLinks = WriteResources(out.resources, outFolder, options, check);
  const CString index = outFolder + _T("index.html");
  const std::string bytes = U8(PageText(out, resourceLinks, options));
  WriteWholeFile(HostFile::At(index), bytes);
  check.Expect(_T("index.html"), static_cast<long long>(bytes.size()));

  check.ExpectScrollLibrary(options.context);
  object.CopyFiles(outFolder, _T("index.html"));  // reports no failure: the files are checked
  check.Verify(out.markup);
  return index;
}
