#include "TableGdi.h"

#include <algorithm>

using tableview::Box;

namespace tablegdi {

RECT ToRect(const Box& b) { return RECT{b.left, b.top, b.right, b.bottom}; }

void FillRect(HDC dc, int x, int y, int w, int h, COLORREF c) {
  RECT r{x, y, x + w, y + h};
  ::SetBkColor(dc, c);
  ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void VerticalGradient(HDC dc, const RECT& r, COLORREF top, COLORREF bottom) {
  TRIVERTEX v[2] = {{r.left, r.top, (COLOR16)(GetRValue(top) << 8), (COLOR16)(GetGValue(top) << 8),
                     (COLOR16)(GetBValue(top) << 8), 0},
                    {r.right, r.bottom, (COLOR16)(GetRValue(bottom) << 8), (COLOR16)(GetGValue(bottom) << 8),
                     (COLOR16)(GetBValue(bottom) << 8), 0}};
  GRADIENT_RECT g{0, 1};
  ::GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
}

void RoundBox(HDC dc, const RECT& r, COLORREF fill, COLORREF edge, int radius) {
  HBRUSH b = ::CreateSolidBrush(fill);
  HPEN p = ::CreatePen(PS_SOLID, 1, edge);
  HGDIOBJ ob = ::SelectObject(dc, b), op = ::SelectObject(dc, p);
  ::RoundRect(dc, r.left, r.top, r.right, r.bottom, radius, radius);
  ::SelectObject(dc, ob);
  ::SelectObject(dc, op);
  ::DeleteObject(b);
  ::DeleteObject(p);
}

void Disc(HDC dc, int x, int y, int w, int h, COLORREF fill, COLORREF edge) {
  HBRUSH b = ::CreateSolidBrush(fill);
  HPEN p = ::CreatePen(PS_SOLID, 1, edge);
  HGDIOBJ ob = ::SelectObject(dc, b), op = ::SelectObject(dc, p);
  ::Ellipse(dc, x, y, x + w, y + h);
  ::SelectObject(dc, ob);
  ::SelectObject(dc, op);
  ::DeleteObject(b);
  ::DeleteObject(p);
}

void CenteredText(HDC dc, const RECT& r, const char* text, COLORREF color) {
  RECT rr = r;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, color);
  ::DrawTextA(dc, text, -1, &rr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

HBITMAP LoadBmpFile(const std::string& path) {
  if (path.empty()) return nullptr;
  return (HBITMAP)::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
}

HDC PictureDCs::Of(HDC ref, HBITMAP bmp) {
  for (const Held& h : m_held)
    if (h.bmp == bmp) return h.dc;
  HDC dc = ::CreateCompatibleDC(ref);
  if (!dc) return nullptr;
  HGDIOBJ old = ::SelectObject(dc, bmp);
  if (!old) {
    ::DeleteDC(dc);
    return nullptr;
  }
  m_held.push_back(Held{bmp, dc, old});
  return dc;
}

void PictureDCs::Clear() {
  for (const Held& h : m_held) {
    ::SelectObject(h.dc, h.old);
    ::DeleteDC(h.dc);
  }
  m_held.clear();
}

namespace {
// A DC holding a picture for one drawing: the kept one, or one of its own.
class Source {
 public:
  Source(HDC ref, HBITMAP bmp, PictureDCs* pics) {
    if (pics) {
      m_dc = pics->Of(ref, bmp);
      return;
    }
    m_own = ::CreateCompatibleDC(ref);
    m_old = ::SelectObject(m_own, bmp);
    m_dc = m_own;
  }
  ~Source() {
    if (!m_own) return;
    ::SelectObject(m_own, m_old);
    ::DeleteDC(m_own);
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  HDC dc() const { return m_dc; }

 private:
  HDC m_dc = nullptr, m_own = nullptr;
  HGDIOBJ m_old = nullptr;
};
}  // namespace

void StretchBmp(HDC dc, HBITMAP bmp, const RECT& to, PictureDCs* pics) {
  BITMAP bm;
  if (!bmp || !::GetObjectA(bmp, sizeof bm, &bm)) return;
  Source src(dc, bmp, pics);
  ::SetStretchBltMode(dc, COLORONCOLOR);
  ::StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, src.dc(), 0, 0, bm.bmWidth, bm.bmHeight,
               SRCCOPY);
}

void TileBmp(HDC dc, HBITMAP bmp, const RECT& to, PictureDCs* pics) {
  BITMAP bm;
  if (!bmp || !::GetObjectA(bmp, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
  Source src(dc, bmp, pics);
  for (int y = to.top; y < to.bottom; y += bm.bmHeight)
    for (int x = to.left; x < to.right; x += bm.bmWidth)
      ::BitBlt(dc, x, y, std::min<int>(bm.bmWidth, to.right - x), std::min<int>(bm.bmHeight, to.bottom - y), src.dc(),
               0, 0, SRCCOPY);
}

bool DrawStripCell(HDC dc, HBITMAP strip, int index, int cellW, int cellH, int x, int y, PictureDCs* pics) {
  BITMAP bm;
  if (!strip || !::GetObjectA(strip, sizeof bm, &bm) || bm.bmHeight < cellH) return false;
  const int cell = tableview::StripCell(index, bm.bmWidth, cellW);
  if (cell < 0) return false;
  CopyBmp(dc, x, y, cellW, cellH, strip, cell * cellW, 0, pics);
  return true;
}

void CopyBmp(HDC dc, int x, int y, int w, int h, HBITMAP bmp, int sx, int sy, PictureDCs* pics) {
  Source src(dc, bmp, pics);
  ::BitBlt(dc, x, y, w, h, src.dc(), sx, sy, SRCCOPY);
}

bool OffscreenDC::Ensure(HDC ref, int w, int h) {
  if (m_bmp && !m_bits && m_w == w && m_h == h) return true;
  Release();
  return w > 0 && h > 0 && Make(ref, ::CreateCompatibleBitmap(ref, w, h), w, h);
}

bool OffscreenDC::EnsureDib24(HDC ref, int w, int h) {
  if (m_bits && w <= m_w && h <= m_h) return true;
  const int nw = std::max(w, m_bits ? m_w : 0), nh = std::max(h, m_bits ? m_h : 0);
  Release();
  if (nw <= 0 || nh <= 0) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = nw;
  bi.bmiHeader.biHeight = -nh;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* p = nullptr;
  HBITMAP bmp = ::CreateDIBSection(ref, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
  if (!Make(ref, bmp, nw, nh)) return false;
  m_bits = static_cast<uint8_t*>(p);
  return true;
}

bool OffscreenDC::Make(HDC ref, HBITMAP bmp, int w, int h) {
  m_bmp = bmp;
  m_dc = ::CreateCompatibleDC(ref);
  m_old = m_bmp && m_dc ? ::SelectObject(m_dc, m_bmp) : nullptr;
  if (!m_old) {
    Release();
    return false;
  }
  m_w = w;
  m_h = h;
  return true;
}

void OffscreenDC::Release() {
  if (m_dc) {
    if (m_old) ::SelectObject(m_dc, m_old);
    ::DeleteDC(m_dc);
  }
  if (m_bmp) ::DeleteObject(m_bmp);
  m_dc = nullptr;
  m_bmp = nullptr;
  m_old = nullptr;
  m_bits = nullptr;
  m_w = m_h = 0;
}

}  // namespace tablegdi
