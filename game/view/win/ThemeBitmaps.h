// The theme's pictures for the table view: the file of a bitmap id, the soft-mask blend
// and the picture whose right half is its own mask.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// The path of theme bitmap `id` (an owned string; empty for an id outside the table).
std::string GetThemeBitmapPath(UINT id, const std::string& netSkin, const std::string& profilePath);
// Loads that file as a DIB section; null when it cannot be read.
HBITMAP LoadThemeBitmap(UINT id, const std::string& netSkin, const std::string& profilePath);

// The blend's 24-bit work picture (a DIB section in a DC of its own), grown as needed and
// kept by a caller that blends every paint: making one costs a mapping and a selection.
class BlendScratch {
 public:
  BlendScratch() = default;
  BlendScratch(const BlendScratch&) = delete;
  BlendScratch& operator=(const BlendScratch&) = delete;
  ~BlendScratch() { Release(); }
  // At least w × h pixels; false when none could be made.
  bool Ensure(HDC ref, int w, int h);
  void Release();
  HDC dc() const { return m_dc; }
  uint8_t* bits() const { return m_bits; }  // top-down rows
  int Width() const { return m_w; }

 private:
  HDC m_dc = nullptr;
  HBITMAP m_bmp = nullptr;
  HGDIOBJ m_old = nullptr;
  uint8_t* m_bits = nullptr;
  int m_w = 0, m_h = 0;
};

// Blends width × height pixels of `image` (from imageX, imageY) onto `dc` at (x, y),
// weighted by `mask` (from maskX, maskY); with a work picture of the call's own when no
// scratch is given.
void BlendWithMask(HDC dc, int x, int y, int width, int height, HBITMAP image, int imageX, int imageY, HBITMAP mask,
                   int maskX, int maskY, BlendScratch* scratch = nullptr);
// The left half of `bitmap` blended by its right half, centred in `rect`.
void DrawMaskedHalf(HDC dc, const RECT& rect, HBITMAP bitmap, BlendScratch* scratch = nullptr);
