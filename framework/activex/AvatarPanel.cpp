/*
 * Builds a child panel that frames an embedded control inside an inner window inset by m_nBorder
 * on every side. Create makes the outer window, then the inner window, then the control, sets the
 * control up through its Invoke calls, and finally runs OnSize by hand. OnSize keeps the inner
 * window inset, recomputes m_nOffsetX/m_nOffsetY through avatarlayout and then re-places the
 * status mark, which SetStatusMark positions from those offsets and inner sizes. SetSizeType moves
 * the panel only when its rectangle really changes, and OnPaint draws the frame edge.
 */
#include "AvatarPanel.h"

#include <cstdlib>
#include <cstring>

#include "AvatarLayout.h"

BEGIN_MESSAGE_MAP(CAvatarPanel, CWnd)
  ON_WM_SIZE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

int CAvatarPanel::Create(LPCSTR text, long value, CWnd* pParent, UINT idBase, int border) {
  // Every failure returns 0 and success returns 1, so callers get an int flag rather than a BOOL.
  if (!pParent || !pParent->GetSafeHwnd()) return 0;
  m_nBorder = border;
  m_nSizeType = 3;
  int w = 0, h = 0;
  avatarlayout::PresetSize(3, m_nBorder, &w, &h);
  LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
  // The three windows get child IDs idBase + 27000, 27010 and 27020, so panels created with
  // different idBase values keep distinct IDs.
  if (!CWnd::CreateEx(0, cls, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, w, h), pParent, idBase + 27000)) return 0;
  // The inner rectangle is inset by the border on each side: w = 100 with border 2 gives left 2
  // and right 98.
  if (!m_wndInner.CreateEx(0, cls, "", WS_CHILD | WS_CLIPCHILDREN,
                           CRect(m_nBorder, m_nBorder, w - m_nBorder, h - m_nBorder), this, idBase + 27010))
    return 0;
  if (!m_Avatar.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, avatarlayout::kControlWidth, avatarlayout::kControlHeight),
                       &m_wndInner, idBase + 27020))
    return 0;
  // SetText returns early without the control's window, so it has to come after m_Avatar.Create.
  SetText(text);
  m_Avatar.Invoke20(1);
  m_Avatar.Invoke12(1);
  m_Avatar.Invoke1(nullptr);
  m_Avatar.Invoke14(value);
  ShowWindow(SW_SHOW);
  m_wndInner.ShowWindow(SW_SHOW);
  m_Avatar.ShowWindow(SW_SHOW);
  // Place the control for the panel's size now that it exists.
  CRect rc;
  GetClientRect(&rc);
  // The WM_SIZE sent during CreateEx arrived before the inner window existed, so OnSize returned
  // early then and must run again here.
  OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
  return 1;
}

// A type of -1 keeps the current window size, 0 takes width and height as given, and any other
// type uses its preset; an unknown preset leaves size and m_nSizeType untouched. -1 never changes
// m_nSizeType.
void CAvatarPanel::SetSizeType(int x, int y, int type, int width, int height) {
  int w = width, h = height;
  if (type == -1) {
    CRect rc;
    GetWindowRect(&rc);
    w = rc.Width();
    h = rc.Height();
  } else if (type != 0 && !avatarlayout::PresetSize(type, m_nBorder, &w, &h)) {
    return;  // no preset: nothing changes
  }
  if (type != -1) m_nSizeType = type;
  // A table lays its panels out on every repaint: a panel already in place is not moved again
  // (the move would still send its position messages and redraw it).
  CRect now;
  GetWindowRect(&now);
  // GetWindowRect gives screen coordinates, while x and y are in the parent's client coordinates,
  // so both are compared in the parent's frame.
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&now);
  if (now == CRect(x, y, x + w, y + h)) return;
  MoveWindow(x, y, w, h);
}

void CAvatarPanel::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!m_wndInner.GetSafeHwnd()) return;
  // Only size type 0 records the free size; preset types keep their stored width and height.
  if (m_nSizeType == 0) {
    m_nWidth = cx;
    m_nHeight = cy;
  }
  // For example cx = 80 with border 3 gives an inner width of 74.
  m_nInnerWidth = cx - 2 * m_nBorder;
  m_nInnerHeight = cy - 2 * m_nBorder;
  m_wndInner.MoveWindow(m_nBorder, m_nBorder, m_nInnerWidth, m_nInnerHeight);
  if (!m_Avatar.GetSafeHwnd()) return;
  m_nOffsetX = avatarlayout::OffsetX(m_nInnerWidth);
  m_nOffsetY = avatarlayout::ResizeOffsetY(m_nInnerHeight);
  m_Avatar.MoveWindow(m_nOffsetX, m_nOffsetY, avatarlayout::kControlWidth, avatarlayout::kControlHeight);
  // The mark's position depends on the offsets just recomputed, so it is placed again after every
  // resize.
  SetStatusMark(m_dwFlags);
}

void CAvatarPanel::SetStatusMark(uint32_t flags) {
  m_dwFlags = flags;
  if (!m_Avatar.GetSafeHwnd()) return;
  // An id of 0, or a bitmap that fails to load, falls through to the 14 by 14 call with a null
  // handle.
  int id = avatarlayout::MarkBitmap(flags);
  HBITMAP bmp = id ? ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)) : nullptr;
  if (!bmp) {
    m_Avatar.Invoke10(0, 0, 14, 14, nullptr);
    return;
  }
  BITMAP bm;
  ::GetObject(bmp, sizeof bm, &bm);
  // The bottom-right corner of the part of the control that shows.
  int x = m_nInnerWidth + (m_nOffsetX < 0 ? -m_nOffsetX : 0) - bm.bmWidth;
  int y = m_nInnerHeight + (m_nOffsetY < 0 ? -m_nOffsetY : 0) - bm.bmHeight;
  LONG_PTR handle = (LONG_PTR)bmp;
  m_Avatar.Invoke10((short)x, (short)y, (short)bm.bmWidth, (short)bm.bmHeight, &handle);
  ::DeleteObject(bmp);
}

int CAvatarPanel::ShowAvatar(CDC* pDC, int x, int y, int width, int height) {
  // Zero in either dimension selects 71 by 96.
  if (width == 0) width = 71;
  if (height == 0) height = 96;
  int ox = avatarlayout::OffsetX(width), oy = avatarlayout::ShowOffsetY(height);
  if (m_Avatar.GetSafeHwnd() && pDC)
    m_Avatar.Invoke23((LONG_PTR)pDC->GetSafeHdc(), x, y, std::abs(ox), std::abs(oy), width, height, 0, 0);
  return 1;
}

void CAvatarPanel::SetValue(long value) { m_Avatar.Invoke14(value); }

void CAvatarPanel::SetText(LPCSTR text) {
  if (!m_Avatar.GetSafeHwnd()) return;
  // The record is a fixed 116 bytes, zero-filled; copying at most 115 keeps a terminator, and
  // longer text is cut to 115 characters.
  char record[116] = {};
  if (text) strncpy(record, text, sizeof record - 1);
  m_Avatar.Invoke8((LONG_PTR)record, sizeof record);
}

HWND CAvatarPanel::GetAvatarWindow() {
  if (!m_Avatar.GetSafeHwnd()) return nullptr;
  // The control answers with a 32-bit handle; window handles keep their meaning sign-extended.
  HWND h = (HWND)(LONG_PTR)m_Avatar.Invoke17();
  // Falls back to the control's own window when the returned handle is null or no longer a window.
  return h && ::IsWindow(h) ? h : m_Avatar.GetSafeHwnd();
}

void CAvatarPanel::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // Without a border the rectangle grows 3 pixels past the client area, and the paint DC clips to
  // that area, so no edge shows.
  if (m_nBorder <= 0) rc.InflateRect(3, 3);
  ::DrawEdge(dc.GetSafeHdc(), &rc, BDR_RAISEDOUTER | BDR_SUNKENINNER, BF_RECT);
}
