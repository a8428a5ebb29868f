#include "ThemeBitmaps.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "NetSkinFolder.h"
#include "ThemeBitmapsCore.h"

std::string GetThemeBitmapPath(UINT id, const std::string& netSkin, const std::string& profilePath) {
  return themebmp::ThemeBitmapPath((int)id, CurrentNetSkinFolder(), profilePath, [](const std::string& p) {
    return ::GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
  });
}

HBITMAP LoadThemeBitmap(UINT id, const std::string& netSkin, const std::string& profilePath) {
  const std::string path = GetThemeBitmapPath(id, netSkin, profilePath);
  if (path.empty()) return nullptr;
  return (HBITMAP)::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
}

namespace {

// w × h pixels of `from` at (fx, fy) as top-down 24-bit rows `stride` bytes apart, read
// straight from the bitmap (no DC or DIB of its own); what lies outside it stays black.
bool ReadRows24(HDC ref, HBITMAP from, int fx, int fy, int w, int h, int stride, std::vector<uint8_t>& out) {
  BITMAP bm;
  if (!::GetObjectA(from, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = -bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  const int srcStride = themebmp::Stride24(bm.bmWidth);
  std::vector<uint8_t> all(static_cast<size_t>(srcStride) * bm.bmHeight);
  if (::GetDIBits(ref, from, 0, bm.bmHeight, all.data(), &bi, DIB_RGB_COLORS) != bm.bmHeight) return false;
  out.assign(static_cast<size_t>(stride) * h, 0);
  const int x0 = std::max(0, fx), x1 = std::min<int>(bm.bmWidth, fx + w);
  for (int y = 0; y < h && x1 > x0; ++y) {
    const int sy = fy + y;
    if (sy < 0 || sy >= bm.bmHeight) continue;
    std::memcpy(&out[static_cast<size_t>(y) * stride + (x0 - fx) * 3],
                &all[static_cast<size_t>(sy) * srcStride + x0 * 3], static_cast<size_t>(x1 - x0) * 3);
  }
  return true;
}

}  // namespace

void BlendWithMask(HDC dc, int x, int y, int width, int height, HBITMAP image, int imageX, int imageY, HBITMAP mask,
                   int maskX, int maskY, tablegdi::OffscreenDC* scratch) {
  if (!dc || !image || !mask || width <= 0 || height <= 0) return;
  tablegdi::OffscreenDC own;
  tablegdi::OffscreenDC& work = scratch ? *scratch : own;
  if (!work.EnsureDib24(dc, width, height)) return;
  // The three pictures share the work picture's row stride.
  const int stride = themebmp::Stride24(work.Width());
  std::vector<uint8_t> img, msk;
  if (!ReadRows24(dc, image, imageX, imageY, width, height, stride, img) ||
      !ReadRows24(dc, mask, maskX, maskY, width, height, stride, msk))
    return;
  ::BitBlt(work.dc(), 0, 0, width, height, dc, x, y, SRCCOPY);
  ::GdiFlush();
  themebmp::BlendRows(work.bits(), img.data(), msk.data(), width, height, stride);
  ::BitBlt(dc, x, y, width, height, work.dc(), 0, 0, SRCCOPY);
}

void DrawMaskedHalf(HDC dc, const RECT& rect, HBITMAP bitmap, tablegdi::OffscreenDC* scratch) {
  BITMAP bm;
  if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm)) return;
  const int w = bm.bmWidth, h = bm.bmHeight;
  const int x = rect.left + (rect.right - rect.left - w / 2) / 2;
  const int y = rect.top + (rect.bottom - rect.top - h) / 2;
  BlendWithMask(dc, x, y, w / 2, h, bitmap, 0, 0, bitmap, w / 2, 0, scratch);
}
