// The table view's painting: the back buffer and the band behind moving cards, the layout,
// the table with its overlays, and what is invalidated when.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "GameView.h"
#include "GameViewShared.h"
#include "TableGdi.h"
#include "ViewTexts.h"
#include "resource.h"

using tableview::Box;
using tableview::Pt;
using namespace viewtext;
using namespace tablegdi;
using namespace gameview;

namespace {
const COLORREF kFrame = RGB(15, 17, 18);

// Puts a new w x h bitmap like `like`'s into *dc (made on first use): the DC's first bitmap is
// kept in *old for the destructor, the bitmap it replaces is freed. When no bitmap can be made
// the buffer stays as it was (the next resize tries again).
void SwapInBitmap(HDC like, int w, int h, HDC* dc, HBITMAP* bmp, HGDIOBJ* old) {
  if (!*dc) *dc = ::CreateCompatibleDC(like);
  if (!*dc) return;
  HBITMAP fresh = ::CreateCompatibleBitmap(like, w, h);
  if (!fresh) return;
  HGDIOBJ was = ::SelectObject(*dc, fresh);
  if (!*old) *old = was;
  if (*bmp) ::DeleteObject(*bmp);
  *bmp = fresh;
}
}  // namespace

bool CGameView::EnsureBuffers() {
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() <= 0 || rc.Height() <= 0) return false;
  if (m_sizeBack.cx == rc.Width() && m_sizeBack.cy == rc.Height() && m_dcBack.GetSafeHdc()) return true;
  HDC screen = ::GetDC(m_hWnd);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, rc.Width(), rc.Height());
  if (!m_dcBack.GetSafeHdc()) m_dcBack.Attach(::CreateCompatibleDC(screen));
  ::ReleaseDC(m_hWnd, screen);
  if (!bmp) return false;  // keep the old buffer: the next resize tries again
  HGDIOBJ old = ::SelectObject(m_dcBack.GetSafeHdc(), bmp);
  if (!m_hOldBack)
    m_hOldBack = old;
  else
    ::DeleteObject(old);
  m_sizeBack = CSize(rc.Width(), rc.Height());
  // The band follows the size: 55 % of the height from 30 % down.
  m_nBandTop = rc.Height() * 30 / 100;
  m_nBandHeight = rc.Height() * 55 / 100;
  const HDC back = m_dcBack.GetSafeHdc();
  SwapInBitmap(back, rc.Width(), std::max(1, m_nBandHeight), &m_hBandDC, &m_hBand, &m_hOldBand);
  SwapInBitmap(back, rc.Width(), rc.Height(), &m_hFrameDC, &m_hFrame, &m_hOldFrame);
  return true;
}

void CGameView::CopyBand() {
  if (!m_hBandDC || !m_hBand) return;
  ::BitBlt(m_hBandDC, 0, 0, m_sizeBack.cx, m_nBandHeight, m_dcBack.GetSafeHdc(), 0, m_nBandTop, SRCCOPY);
}

// What lies under `box`: from the band where the box crosses it, else the back buffer.
void CGameView::RestoreFromBand(HDC to, const Box& box) {
  ::BitBlt(to, box.left, box.top, box.Width(), box.Height(), m_dcBack.GetSafeHdc(), box.left, box.top, SRCCOPY);
  const int top = std::max(box.top, m_nBandTop), bottom = std::min(box.bottom, m_nBandTop + m_nBandHeight);
  if (m_hBandDC && m_hBand && bottom > top)
    ::BitBlt(to, box.left, top, box.Width(), bottom - top, m_hBandDC, box.left, top - m_nBandTop, SRCCOPY);
}

void CGameView::OnSize(UINT nType, int cx, int cy) {
  CFormView::OnSize(nType, cx, cy);
  if (cx <= 0 || cy <= 0) return;
  // Floating texts rise from 65 % to 30 % of the height, centred on the table.
  m_float.SetParams(65, 30, cx / 2);
  EnsureBuffers();
  if (m_float.GetSafeHwnd()) PlaceTicker();  // after the initial update
  InvalidateTable();
}

// ---- layout ----------------------------------------------------------------------------------

void CGameView::LayOut() {
  CRect rc;
  GetClientRect(&rc);
  CGameDocCore* doc = GetGameDoc();
  tableview::LayoutInput in;
  in.clientW = rc.Width();
  in.clientH = rc.Height();
  in.largeCards = s_bLargeCards;
  in.playerCount = PlayerCount();
  if (doc) {
    in.scoreBoard = doc->ScoreBoardMode() == 1 || doc->ScoreBoardMode() == 2 ? doc->ScoreBoardMode() : 0;
    in.ownCount = doc->OwnCardCount();
    in.topCount =
        in.playerCount == 4 ? std::max(0, std::min<int>(doc->Seat(3).nCardCount, CGameDocCore::MAX_CARDS)) : 0;
    in.topOpen = in.playerCount == 4 && Painter().HandShown(3);
    in.phase = doc->GetSchedule();
  }
  // The theme's level icons are square cells as high as their strip.
  BITMAP bm;
  const bool strip = m_theme.hLevel && ::GetObjectA(m_theme.hLevel, sizeof bm, &bm) && bm.bmHeight > 0;
  in.levelW = in.levelH = strip ? bm.bmHeight : 16;
  tableview::ComputeLayout(in, &m_layout);
  m_bLayoutDirty = false;
  PlaceControls();
  SyncAvatars();
  PlaceWidgets();  // the clock and marker windows follow a new size too
}

CTablePainter& CGameView::Painter() {
  TableFonts fonts;
  fonts.f12 = (HFONT)m_font12.GetSafeHandle();
  fonts.f14 = (HFONT)m_font14.GetSafeHandle();
  fonts.f16 = (HFONT)m_font16.GetSafeHandle();
  fonts.badge = (HFONT)m_fontBadge.GetSafeHandle();
  m_tablePainter.Set(GetGameDoc(), m_layout, fonts, m_bCardsLoaded);
  m_tablePainter.SetShowingPrevious(m_bShowingPrevious);
  m_tablePainter.SetTiers(m_nTier);
  m_tablePainter.SetNickNameSource([this](const char* user) { return m_pSite->NickNameOf(user); });
  m_tablePainter.SetStages(m_pStages);
  return m_tablePainter;
}

void CGameView::BuildTable(CDC* pDC) { Painter().BuildTable(pDC); }

std::vector<CARD_INFO> CGameView::PlayShown(int nPosition) { return Painter().PlayShown(nPosition); }

std::string CGameView::PanelNickName(int nPosition) { return Painter().PanelNickName(nPosition); }

const tableview::Layout& CGameView::GetLayout() {
  if (m_bLayoutDirty) LayOut();
  return m_layout;
}

void CGameView::PlaceControls() {
  const tableview::Layout& l = m_layout;
  struct {
    UINT id;
    const Box* box;
  } places[] = {{IDC_START, &l.start},           {IDC_PASS, &l.pass},
                {IDC_TAKEOUT, &l.takeOut},       {IDC_SEARCH, &l.hint},
                {IDC_CALL1, &l.bid[0]},          {IDC_CALL2, &l.bid[1]},
                {IDC_CALL3, &l.bid[2]},          {IDC_CALL0, &l.bid[3]},
                {IDC_SHOWCARD, &l.showCards},    {IDC_TRUSTEE, &l.trustee},
                {IDC_CANCELTRUSTEE, &l.trustee}, {IDC_SURVEY, &l.survey},
                {IDC_LASTROUND, &l.lastRound},   {IDC_SORT, &l.sort},
                {IDC_SCOREBOARD, &l.score},      {IDC_SETTINGS, &l.settings},
                {IDC_SCREENSHOT, &l.screenshot}};
  for (auto& p : places) {
    CWnd* w = GetControl(p.id);
    if (!w) continue;
    gameview::PlaceChild(w->GetSafeHwnd(), p.box->left, p.box->top, p.box->Width(), p.box->Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// ---- painting --------------------------------------------------------------------------------

BOOL CGameView::OnEraseBkgnd(CDC*) { return TRUE; }

void CGameView::OnPaint() {
  PAINTSTRUCT ps;
  Enter(PaintStages::BEGIN_PAINT);
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  CDC cdc;
  cdc.Attach(dc);
  OnDraw(&cdc);
  cdc.Detach();
  Enter(PaintStages::END_PAINT);
  ::EndPaint(m_hWnd, &ps);
  Enter(PaintStages::CONTROLS);
}

void CGameView::OnDraw(CDC* pDC) {
  if (!IsWindowVisible()) return;
  RenderTo(pDC);
}

void CGameView::RenderTo(CDC* pDC) {
  if (!EnsureBuffers()) return;
  PullTiers();
  if (m_bLayoutDirty) {
    Enter(PaintStages::LAYOUT);
    LayOut();
    m_bTableDirty = true;
  }
  if (m_bTableDirty) {
    BuildTable(&m_dcBack);
    Enter(PaintStages::BAND);
    CopyBand();
    m_bTableDirty = false;
  }
  Enter(PaintStages::OVERLAYS);
  // Overlays (marker, clock, floating text, status) go on a copy so they never stick. Only what
  // the target shows is composed: a paint is mostly a small part of the table (a floating text's
  // frame, a control shown or hidden), and composing and sending the whole table for each was
  // most of the client's work between hands. The copy is kept, not made anew for each paint.
  HDC screen = pDC->GetSafeHdc();
  const int w = m_sizeBack.cx, h = m_sizeBack.cy;
  RECT all = {0, 0, w, h}, part = all;
  RECT clip;
  if (::GetClipBox(screen, &clip) > NULLREGION && !::IntersectRect(&part, &clip, &all)) return;
  HDC frame = m_hFrameDC;
  if (!frame || !m_hFrame) return;
  const int saved = ::SaveDC(frame);
  ::IntersectClipRect(frame, part.left, part.top, part.right, part.bottom);
  ::BitBlt(frame, part.left, part.top, part.right - part.left, part.bottom - part.top, m_dcBack.GetSafeHdc(), part.left,
           part.top, SRCCOPY);
  CDC f;
  f.Attach(frame);
  DrawOverlays(&f);
  // A thin dark frame on the left, bottom and top edges.
  HPEN pen = ::CreatePen(PS_INSIDEFRAME, 1, kFrame);
  HGDIOBJ op = ::SelectObject(frame, pen);
  ::MoveToEx(frame, w - 1, 0, nullptr);
  ::LineTo(frame, 0, 0);
  ::LineTo(frame, 0, h - 1);
  ::LineTo(frame, w, h - 1);
  ::SelectObject(frame, op);
  ::DeleteObject(pen);
  Enter(PaintStages::AVATARS);
  DrawAvatars(&f);
  f.Detach();
  Enter(PaintStages::BLIT);
  ::BitBlt(screen, part.left, part.top, part.right - part.left, part.bottom - part.top, frame, part.left, part.top,
           SRCCOPY);
  ::RestoreDC(frame, saved);
  Enter(PaintStages::OTHER);
}

void CGameView::DrawOverlays(CDC* pDC) {
  HDC dc = pDC->GetSafeHdc();
  const tableview::Layout& l = m_layout;
  HGDIOBJ of = ::SelectObject(dc, m_font16.GetSafeHandle());
  DrawWidgets(pDC);
  // Floating texts rise over everything else.
  m_float.Draw(pDC);
  // A notice from the server in the top-left corner.
  if (!m_strNotice.empty()) {
    RECT r = ToRect(l.notice);
    RoundBox(dc, r, RGB(250, 245, 220), RGB(150, 120, 60), 8);
    RECT t = r;
    ::InflateRect(&t, -4, -4);
    HGDIOBJ f2 = ::SelectObject(dc, m_font12.GetSafeHandle());
    ::SetTextColor(dc, RGB(60, 40, 0));
    ::DrawTextA(dc, m_strNotice.c_str(), -1, &t, DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, f2);
  }
  ::SelectObject(dc, of);
}

// ---- invalidation ----------------------------------------------------------------------------

void CGameView::InvalidateBox(const Box& box) {
  m_bTableDirty = true;
  if (!m_hWnd || box.IsEmpty()) return;
  RECT r = ToRect(box);
  ::InvalidateRect(m_hWnd, &r, FALSE);
}

void CGameView::InvalidateTable() {
  m_bLayoutDirty = true;
  m_bTableDirty = true;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CGameView::InvalidateSeat(int p) {
  if (p < 0 || p >= 4) return;
  m_bLayoutDirty = true;
  // Seat areas move with the card count: repaint the whole table from the back buffer.
  InvalidateTable();
}
