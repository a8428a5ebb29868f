// Small drawing helpers of the table: filled and rounded boxes, discs, gradients, centred
// text and stretched pictures, in plain GDI.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TableLayout.h"

namespace tablegdi {

RECT ToRect(const tableview::Box& b);
void FillRect(HDC dc, int x, int y, int w, int h, COLORREF c);
void VerticalGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom);
void RoundBox(HDC dc, const RECT& r, COLORREF fill, COLORREF edge, int radius);
void Disc(HDC dc, int x, int y, int w, int h, COLORREF fill, COLORREF edge);
void CenteredText(HDC dc, const RECT& r, const char* text, COLORREF color);
HBITMAP LoadBmpFile(const std::string& path);

// Memory DCs with one picture each selected, kept from paint to paint: selecting a bitmap
// asks the display driver for its depth, a round trip to the server under Wine, and a table
// draws the same pictures every paint. A picture held here cannot be selected elsewhere:
// Clear before it is deleted or used in another DC.
class PictureDCs {
 public:
  PictureDCs() = default;
  PictureDCs(const PictureDCs&) = delete;
  PictureDCs& operator=(const PictureDCs&) = delete;
  ~PictureDCs() { Clear(); }
  // A DC holding `bmp`, made on its first use; null when it cannot be selected.
  HDC Of(HDC ref, HBITMAP bmp);
  void Clear();

 private:
  struct Held {
    HBITMAP bmp;
    HDC dc;
    HGDIOBJ old;
  };
  std::vector<Held> m_held;
};

// The drawing of pictures takes them from `pics` when given, else selects them for the call.
void StretchBmp(HDC dc, HBITMAP bmp, const RECT& to, PictureDCs* pics = nullptr);
// `bmp` repeated from the top-left corner of `to`, clipped to it.
void TileBmp(HDC dc, HBITMAP bmp, const RECT& to, PictureDCs* pics = nullptr);
// Cell `index` (kept inside the strip) of a strip of `cellW` by `cellH` cells, at (x, y);
// false when there is no strip or it holds no whole cell.
bool DrawStripCell(HDC dc, HBITMAP strip, int index, int cellW, int cellH, int x, int y, PictureDCs* pics = nullptr);
// w by h pixels of `bmp` from (sx, sy) to (x, y).
void CopyBmp(HDC dc, int x, int y, int w, int h, HBITMAP bmp, int sx, int sy, PictureDCs* pics = nullptr);

// A memory DC with a bitmap like `ref`'s selected, kept from paint to paint: a paint that
// makes and frees a table-sized bitmap each time spends it on the allocation alone.
class OffscreenDC {
 public:
  OffscreenDC() = default;
  OffscreenDC(const OffscreenDC&) = delete;
  OffscreenDC& operator=(const OffscreenDC&) = delete;
  ~OffscreenDC() { Release(); }
  // w by h pixels like `ref`'s (the bitmap kept when it already is); false when none could
  // be made, and then the DC holds nothing.
  bool Ensure(HDC ref, int w, int h);
  // A top-down 24-bit DIB section of at least w by h pixels (grown as needed), whose rows
  // the caller reads and writes through bits().
  bool EnsureDib24(HDC ref, int w, int h);
  void Release();
  HDC dc() const { return m_dc; }
  uint8_t* bits() const { return m_bits; }
  int Width() const { return m_w; }

 private:
  bool Make(HDC ref, HBITMAP bmp, int w, int h);
  HDC m_dc = nullptr;
  HBITMAP m_bmp = nullptr;
  HGDIOBJ m_old = nullptr;
  uint8_t* m_bits = nullptr;
  int m_w = 0, m_h = 0;
};

}  // namespace tablegdi
