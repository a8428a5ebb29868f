// Benchmark (not a test) of the table's paint under Wine. The table view, in a frame of the
// size the program has on this screen, with a theme of pictures as big as a real one's,
// shows a hand in play as the server's frames leave it: the own 17 cards, the declarer's
// open hand, a play from each other seat, the bottom cards, badges, levels, tiers, avatars,
// the turn clock and marker. Each paint invalidates the whole table, as every change of the
// document does, and paints the window: median, min and max per paint, then the share of
// each stage. The last painted window is saved as a PNG.
// Usage: game_view_paintbench.exe [PAINTS] [PNG]   (default 200, table_paint.png)
// It fails only when it cannot paint the table.
#include <afxext.h>
#include <afxwin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GameView.h"
#include "GdiplusCodec.h"
#include "PaintStages.h"
#include "QKCtrls.h"
#include "WinProbe.h"
#include "WireBytes.h"
#include "tests/NullDocHost.h"
#include "tests/TestDoc.h"
#include "tests/TestFrames.h"

namespace {

const int kViewW = 784, kViewH = 650;  // the table pane of the 1024-wide frame

struct Host : CNullDocHost {
  bool SendFrame(const std::vector<uint8_t>&) override { return true; }
  uint32_t OptionFlags() override { return 1; }
};

// The seats' tiers, for their badges; trusteeship offered, never idle.
struct Site : CGameViewUnwiredSite {
  int tiers[4] = {2, 3, 1, 0};
  uint32_t OptionFlags() override { return 1; }
  int IdleSeconds() override { return 0; }
  int SeatTier(int p) override { return tiers[p & 3]; }
};

// ---- the theme's pictures ---------------------------------------------------------------

using PixelFn = std::function<COLORREF(int x, int y)>;

bool WriteBmp(const std::string& path, int w, int h, const PixelFn& at) {
  const int stride = (w * 3 + 3) & ~3;
  std::vector<unsigned char> px(static_cast<size_t>(stride) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = at(x, h - 1 - y);  // bottom-up rows
      unsigned char* p = &px[static_cast<size_t>(y) * stride + x * 3];
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + static_cast<DWORD>(px.size());
  ih.biSize = sizeof ih;
  ih.biWidth = w;
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biSizeImage = static_cast<DWORD>(px.size());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(&fh, sizeof fh, 1, f) == 1 && std::fwrite(&ih, sizeof ih, 1, f) == 1 &&
                  std::fwrite(px.data(), 1, px.size(), f) == px.size();
  return std::fclose(f) == 0 && ok;
}

// A little texture so that no picture is one flat colour.
int Grain(int x, int y) { return static_cast<int>(((x * 73856093u) ^ (y * 19349663u)) % 17u) - 8; }
BYTE Clamp(int v) { return static_cast<BYTE>(std::max(0, std::min(255, v))); }
COLORREF Shade(int r, int g, int b, int d) { return RGB(Clamp(r + d), Clamp(g + d), Clamp(b + d)); }

// A picture whose left half is drawn by `face` and whose right half is its soft mask: a
// disc, white inside, fading to black at its rim.
bool WriteMaskedHalf(const std::string& path, int cellW, int cellH, COLORREF face) {
  return WriteBmp(path, 2 * cellW, cellH, [=](int x, int y) {
    const int lx = x % cellW;
    const double dx = (lx - cellW / 2.0) / (cellW / 2.0), dy = (y - cellH / 2.0) / (cellH / 2.0);
    const double d = dx * dx + dy * dy;
    if (x < cellW) return Shade(GetRValue(face), GetGValue(face), GetBValue(face), Grain(x, y) * 2);
    const int m = d >= 1.0 ? 0 : d < 0.7 ? 255 : static_cast<int>((1.0 - d) / 0.3 * 255);
    return RGB(m, m, m);
  });
}

// The table theme as a skin folder holds it, under `folder`\theme.
bool WriteTheme(const std::string& folder) {
  for (const char* sub : {"", "\\theme", "\\theme\\respic"}) ::CreateDirectoryA((folder + sub).c_str(), nullptr);
  const std::string t = folder + "\\theme\\", r = t + "respic\\";
  bool ok = WriteBmp(t + "bkgFill.bmp", 64, 64, [](int x, int y) { return Shade(0, 92, 44, Grain(x, y)); });
  // The background picture at the design size of the table (larger than the pane: stretched).
  {
    const int w = 1024, h = 738;
    standin::Pixels px;
    px.width = w;
    px.height = h;
    px.bgra.reserve(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x - w / 2.0) / w, dy = (y - h / 2.0) / h;
        const int lit = static_cast<int>(60 * (1.0 - 2.5 * (dx * dx + dy * dy))) + Grain(x, y);
        px.bgra.insert(px.bgra.end(), {Clamp(40 + lit / 2), Clamp(80 + lit), Clamp(10 + lit / 3), 255});
      }
    std::vector<unsigned char> jpeg;
    standin::GdiplusScope gdiplus;
    ok = ok && gdiplus.ok() && standin::EncodePixels(px, L"image/jpeg", 90, jpeg) &&
         standin::WriteFileBytes((t + "background.jpg").c_str(), jpeg);
  }
  ok = ok && WriteBmp(t + "logo_0.bmp", 240, 90, [](int x, int y) {
         return (x / 12 + y / 12) % 2 ? Shade(20, 110, 60, Grain(x, y)) : Shade(30, 130, 70, Grain(x, y));
       });
  // The panels: the right seat's half first, then the others'.
  ok = ok && WriteBmp(r + "player.bmp", 2 * tableview::PANEL_W, tableview::PANEL_H, [](int x, int y) {
         const int edge = std::min(
             {x % tableview::PANEL_W, y, tableview::PANEL_W - 1 - x % tableview::PANEL_W, tableview::PANEL_H - 1 - y});
         return edge < 3 ? RGB(200, 170, 90) : Shade(10, 60, 35, Grain(x, y) + y / 8);
       });
  ok = ok && WriteMaskedHalf(r + "VESK32.bmp", 40, 45, RGB(220, 60, 40));
  ok = ok && WriteMaskedHalf(r + "Farmer.bmp", 40, 45, RGB(60, 140, 220));
  for (int seat = 0; seat < 3; ++seat) {
    char name[32];
    std::snprintf(name, sizeof name, "order_%d.bmp", seat);
    ok = ok && WriteBmp(t + name, 46, 46, [seat](int x, int y) {
           const int d = (x - 23) * (x - 23) + (y - 23) * (y - 23);
           return d < 400 ? Shade(230, 200 - 60 * seat, 60 * seat, Grain(x, y)) : RGB(0, 70, 35);
         });
  }
  ok = ok && WriteBmp(r + "JF.bmp", 4 * 58, 19, [](int x, int y) { return Shade(240, 200, 80 + x / 58 * 40, y); });
  ok = ok && WriteBmp(r + "Pass.bmp", 60, 30, [](int x, int y) { return Shade(40, 40, 160, Grain(x, y)); });
  ok = ok && WriteBmp(r + "level.bmp", 10 * 20, 20, [](int x, int y) {
         const int cell = x / 20;
         return Shade(40 + cell * 20, 90, 200 - cell * 15, Grain(x, y));
       });
  return ok;
}

// ---- the program's window and a hand in play ---------------------------------------------

double Ms(int64_t ticks) {
  LARGE_INTEGER f;
  ::QueryPerformanceFrequency(&f);
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(f.QuadPart);
}

int64_t Now() {
  LARGE_INTEGER t;
  ::QueryPerformanceCounter(&t);
  return t.QuadPart;
}

void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

bool RegisterAvatarStandIn() {
  HMODULE h = ::LoadLibraryA("QKChatEx.dll");
  if (!h) return false;
  auto get = (HRESULT(WINAPI*)(REFCLSID, REFIID, void**))::GetProcAddress(h, "DllGetClassObject");
  IClassFactory* f = nullptr;
  DWORD cookie = 0;
  return get && get(CQKAvatar::clsid, IID_IClassFactory, (void**)&f) == S_OK &&
         ::CoRegisterClassObject(CQKAvatar::clsid, f, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie) == S_OK;
}

int Fail(const char* what) {
  std::fprintf(stderr, "paint bench: %s\n", what);
  return 1;
}

// Whether the captured window shows the own hand: card faces (near white) along its row.
bool OwnHandShown(HDC dc, const tableview::Layout& l, int cards) {
  int faces = 0;
  for (int i = 0; i < cards; ++i) {
    const COLORREF c = ::GetPixel(dc, l.hand[1].x + i * l.step + 4, l.hand[1].y + l.drawH / 2);
    if (GetRValue(c) > 230 && GetGValue(c) > 230 && GetBValue(c) > 230) ++faces;
  }
  return faces == cards;
}

}  // namespace

int main(int argc, char** argv) {
  const int paints = argc > 1 ? std::max(5, std::atoi(argv[1])) : 200;
  const std::string png = argc > 2 ? argv[2] : "table_paint.png";
  setvbuf(stdout, nullptr, _IONBF, 0);

  if (!AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_SHOW)) return Fail("no application");
  HINSTANCE hRes = ::LoadLibraryA("Vesk_Res_936.dll");
  if (!hRes) return Fail("no Vesk_Res_936.dll beside the benchmark");
  AfxSetResourceHandle(hRes);
  if (!AfxOleInit()) return Fail("OLE did not start");
  AfxEnableControlContainer();
  if (!RegisterAvatarStandIn()) return Fail("the avatar stand-in QKChatEx.dll did not register");

  char dir[MAX_PATH];
  ::GetCurrentDirectoryA(sizeof dir, dir);
  const std::string theme = std::string(dir) + "\\paintbench_theme";
  if (!WriteTheme(theme)) return Fail("the theme's pictures could not be written");

  // Three seats, ours in the middle; the document as the program's is fed by the server's frames.
  CHANNEL_STATE ch;
  ch.nPlayerCount = 3;
  ch.nOwnSeat = 1;
  const char* users[3] = {"west01", "me2026", "east99"};
  // 老王 小明 阿花
  const char* nicks[3] = {"\xC0\xCF\xCD\xF5", "\xD0\xA1\xC3\xF7", "\xB0\xA2\xBB\xA8"};
  for (int p = 0; p < 3; ++p) {
    ch.seats[p].wServerSeat = static_cast<uint16_t>(p);
    std::strcpy(ch.seats[p].szUserName, users[p]);
    std::strcpy(ch.seats[p].szNickName, nicks[p]);
  }
  Host host;
  Site site;
  CTestDoc doc{host.Hosts(), ch};
  CMessageHandlerTable<CGameDocCore> table;
  doc.LoadSeats();
  doc.RegisterMessageHandlers(table);
  doc.m_bVoice = 0;
  doc.m_bSound = 0;
  doc.m_bTurnClockEnabled = 1;
  doc.m_bOrder = 1;
  auto deliver = [&](uint32_t id, const std::vector<uint8_t>& body, uint32_t status = 0) {
    auto f = Frame(id, body, status);
    return table.Dispatch(id, f.data());
  };

  CFrameWnd* frame = new CFrameWnd;
  if (!frame->Create(nullptr, "Vesk table", WS_OVERLAPPED | WS_CAPTION, CRect(0, 0, kViewW + 40, kViewH + 60)))
    return Fail("no frame window");
  CGameView* view = new CGameView;
  view->SetGameDoc(&doc);
  view->SetSite(&site);
  view->SetThemeFolders("", theme);
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kViewW, kViewH), frame, AFX_IDW_PANE_FIRST,
                    nullptr))
    return Fail("no table view");
  view->OnInitialUpdate();
  frame->ShowWindow(SW_SHOWNOACTIVATE);
  frame->UpdateWindow();

  // The deck in three hands of 17 (a card's code is suit * 13 + rank) and the bottom three.
  std::vector<uint8_t> own, west;
  for (uint8_t c = 0; c < 51; ++c) {
    if (c % 3 == 0) own.push_back(c);
    if (c % 3 == 1) west.push_back(c);
  }
  const uint32_t bottom[3] = {51, 52, 53};
  for (uint32_t c : bottom) west.push_back(static_cast<uint8_t>(c));
  // Watching allowed, scores, hints on, west bids first, three bottom cards.
  auto deal = Words({1, 1, 1, 0, 120, 80, 95, 0, 0, 1, 0, 3});
  deal.insert(deal.end(), own.begin(), own.end());
  bool fed = deliver(MSG_DEAL, deal);
  // West bids 3 and is the declarer, takes the bottom cards and plays with them open.
  fed = fed && deliver(MSG_BID, Words({0xFFFFFFFF, 0, 0, 3}));
  fed = fed && deliver(MSG_BOTTOM_CARDS, Words({3, 0, bottom[0], bottom[1], bottom[2]}));
  fed = fed && deliver(MSG_SHOW_CARDS_REPLY, west, 2);
  // Levels of the table's records.
  {
    std::vector<uint8_t> body(3 * 44, 0);
    const int32_t levels[3] = {3, 2, 5};
    for (int i = 0; i < 3; ++i) {
      std::memcpy(&body[44 * i], users[i], std::strlen(users[i]));
      std::memcpy(&body[44 * i + 20], &levels[i], 4);
    }
    fed = fed && deliver(MSG_TABLE_INFO, body);
  }
  // West leads a straight of five, east beats it with one: the own turn, clock running.
  fed = fed && deliver(MSG_PLAY, Words({0, 2, 5, 2, 13, 1, 28, 16, 4}));
  fed = fed && deliver(MSG_PLAY, Words({2, 1, 5, 2, 14, 2, 29, 17, 5}));
  if (!fed) return Fail("the document refused a frame of the hand");
  if (doc.GetSchedule() != SCHEDULE_PLAY || doc.OwnCardCount() != 17 || doc.m_Seats[0].nCardCount != 15 ||
      doc.m_Seats[2].nLastPlayCount != 5)
    return Fail("the hand is not in the state the benchmark paints");
  Pump();

  // The first paint reads the card sheets: not counted.
  view->RepaintTable();
  view->UpdateWindow();
  Pump();

  std::vector<double> ms;
  ms.reserve(paints);
  for (int i = 0; i < paints; ++i) {
    view->RepaintTable();
    const int64_t t0 = Now();
    view->UpdateWindow();
    ::GdiFlush();
    ms.push_back(Ms(Now() - t0));
    Pump();  // the clock's and marker's timers, outside the measure
  }

  // The same paints again with each stage timed (the time stamps add a little).
  PaintStages stages;
  view->SetPaintStages(&stages);
  int64_t staged = 0;
  for (int i = 0; i < paints; ++i) {
    view->RepaintTable();
    const int64_t t0 = Now();
    stages.Enter(PaintStages::OTHER);
    view->UpdateWindow();
    ::GdiFlush();
    stages.Stop();
    staged += Now() - t0;
    Pump();
  }
  view->SetPaintStages(nullptr);

  // The window as painted last, with the clock reset so that pictures of runs compare.
  view->ShowTurnClock(15);
  view->RepaintTable();
  view->UpdateWindow();
  ::GdiFlush();
  HDC wdc = ::GetDC(view->GetSafeHwnd());
  HDC mem = ::CreateCompatibleDC(wdc);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = kViewW;
  bi.bmiHeader.biHeight = -kViewH;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP shot = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(mem, shot);
  ::BitBlt(mem, 0, 0, kViewW, kViewH, wdc, 0, 0, SRCCOPY);
  ::ReleaseDC(view->GetSafeHwnd(), wdc);
  const bool shown = OwnHandShown(mem, view->GetLayout(), doc.OwnCardCount());
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  const bool saved = winprobe::SaveBitmapPng(shot, std::wstring(png.begin(), png.end()));
  ::DeleteObject(shot);

  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  std::printf("table paint, %dx%d, %d paints (ms per full paint): median %.3f min %.3f max %.3f\n", kViewW, kViewH,
              paints, median, sorted.front(), sorted.back());
  const double stagedMs = Ms(staged);
  std::printf("stages over %d timed paints (%.3f ms a paint):\n", paints, stagedMs / paints);
  for (int s = 0; s < PaintStages::COUNT; ++s) {
    const double t = Ms(stages.ticks[s]);
    std::printf("  %-14s %8.3f ms a paint  %5.1f %%\n", PaintStages::Name(s), t / paints,
                stagedMs > 0 ? 100.0 * t / stagedMs : 0.0);
  }
  std::printf("picture: %s%s\n", png.c_str(), saved ? "" : " (not saved)");

  frame->DestroyWindow();
  Pump();
  if (!shown) return Fail("the own hand is not on the painted table");
  return saved ? 0 : Fail("the picture was not saved");
}
