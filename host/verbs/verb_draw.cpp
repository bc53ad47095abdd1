// draw: what the host's design view shows for a tile wall, painted into a PNG file. The host
// paints its page, then asks the object to paint itself in its rectangle; here the page is a
// canvas of one colour and the rectangle is the canvas less a margin on every side.
#include "host/verbs/verbs.h"

#include "afx/windows/gdi.h"
#include "host/frame/dib_canvas.h"
#include "host/frame/host_failure.h"
#include "host/frame/host_files.h"
#include "host/frame/host_output.h"
#include "host/pictures/png_writer.h"
#include "host/verbs/project_file.h"

namespace {

const int kMargin = 16;     // canvas pixels around the object on each side
const int kMaxSide = 4096;  // 64 MiB of pixels at most

int ParseDecimal(const CString& text, int from, int to) {
  if (from >= to) return -1;
  long long n = 0;
  for (int i = from; i < to; ++i) {
    if (text[i] < '0' || text[i] > '9' || n > kMaxSide) return -1;
    n = n * 10 + (text[i] - '0');
  }
  return static_cast<int>(n);
}

// "WxH" with both sides from minimum to kMaxSide.
SIZE ParseSize(const CString& text, SIZE minimum) {
  int x = text.Find('x');
  SIZE size = {x > 0 ? ParseDecimal(text, 0, x) : -1, x > 0 ? ParseDecimal(text, x + 1, text.GetLength()) : -1};
  if (size.cx < minimum.cx || size.cy < minimum.cy || size.cx > kMaxSide || size.cy > kMaxSide)
    Fail("--size: expected WxH, W from " + std::to_string(minimum.cx) + " and H from " + std::to_string(minimum.cy) +
         " (the object's minimum size and the margins) to " + std::to_string(kMaxSide));
  return size;
}

// "#RRGGBB" as a COLORREF.
COLORREF ParseColour(const CString& text) {
  auto hex = [](WCHAR c) { return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1; };
  bool ok = text.GetLength() == 7 && text[0] == '#';
  int v[6] = {};
  for (int i = 0; ok && i < 6; ++i) ok = (v[i] = hex(text[i + 1])) >= 0;
  if (!ok) Fail("--canvas: expected a colour as #RRGGBB, not " + U8(text));
  return RGB(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
}

// The canvas with the object painted on it, as 0x00RRGGBB pixels, top row first.
std::vector<DWORD> Paint(CZentaraExtension& object, SIZE size, COLORREF canvas) {
  void* bits = nullptr;
  CBitmap bitmap;
  CDC dc;
  if (!CreateTopDownDib(bitmap, size.cx, size.cy, bits) || !dc.CreateCompatibleDC(nullptr))
    Fail("draw: no memory for a canvas of " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
  CBitmap* old = dc.SelectObject(&bitmap);
  CRect all(0, 0, size.cx, size.cy);
  dc.FillSolidRect(&all, canvas);
  CRect rect = all;
  rect.DeflateRect(kMargin, kMargin);
  object.Draw(dc, &rect);
  ::GdiFlush();
  const DWORD* pixels = static_cast<const DWORD*>(bits);
  std::vector<DWORD> copy(pixels, pixels + static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
  dc.SelectObject(old);
  // The host frees the temporary wrappers when it is idle; this one-shot host does it here.
  AfxDeleteTempMaps();
  return copy;
}

}  // namespace

int RunDraw(LoadedModule& module, HostArgs& args) {
  CString sizeText, canvasText;
  bool hasSize = args.TakeOption("--size", sizeText);
  bool hasCanvas = args.TakeOption("--canvas", canvasText);
  std::vector<CString> files = args.Positional(2, 2);
  LoadedModule::Object object = module.Create();
  LoadProjectInto(*object, files[0]);
  int minWidth = 0, minHeight = 0;
  object->GetMinimumSize(minWidth, minHeight);
  SIZE minimum = {minWidth + 2 * kMargin, minHeight + 2 * kMargin};
  SIZE size = hasSize ? ParseSize(sizeText, minimum) : SIZE{320, 160};
  COLORREF canvas = hasCanvas ? ParseColour(canvasText) : RGB(255, 255, 255);
  std::vector<DWORD> pixels = Paint(*object, size, canvas);
  std::vector<BYTE> png = EncodePng(size.cx, size.cy, pixels.data());
  if (png.empty()) Fail("draw: the picture could not be encoded");
  WriteWholeFile(HostFile::Named(files[1]), png);
  return 0;
}
