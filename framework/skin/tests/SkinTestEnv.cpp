/*
 * Sets up the process for skin tests and gives them helpers. A global environment starts MFC and
 * loads the resource library before any test runs. ActOnNextDialog and its timer act on the next
 * dialog a test opens, while Pump and RunModal drive message loops and report on them. Capture and
 * SaveScreenPng record windows, and UseThemeText writes a theme of the test's own and points the
 * configuration paths at it. The timer state in g_act and g_before is shared by ActOnNextDialog
 * and ActTimer and is served only while messages are pumped.
 */
#include "SkinTestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "QKBitmap.h"
#include "ResLoad.h"
#include "SkinTheme.h"
#include "WinProbe.h"

namespace {
class CSkinTestApp : public CWinApp {
 public:
  CSkinTestApp() : CWinApp("SkinTest") {}
};
CSkinTestApp theApp;

class SkinEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_SHOW);
    char folder[MAX_PATH];
    GetModuleFolder(folder, sizeof folder, nullptr);
    // Every test's resources come from this library: AfxSetResourceHandle makes MFC's dialog and
    // string loads look in it, so a missing library fails the environment.
    g_hSkinRes = ::LoadLibraryA((std::string(folder) + "Vesk_Res.dll").c_str());
    ASSERT_NE(g_hSkinRes, nullptr);
    AfxSetResourceHandle(g_hSkinRes);
  }
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new SkinEnvironment);

std::function<void(HWND)> g_act;
std::vector<HWND> g_before;

BOOL CALLBACK CollectDialogs(HWND h, LPARAM l) {
  char cls[16] = "";
  ::GetClassNameA(h, cls, sizeof cls);
  // Collects the visible windows of the standard dialog class #32770 into the vector passed
  // through L; returning TRUE keeps the enumeration going.
  if (std::string(cls) == "#32770" && ::IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
  return TRUE;
}

// Fires every 30 ms until a visible dialog appears that was not open when ActOnNextDialog ran. The
// timer is killed and the action moved out of g_act before it runs, so the action may itself call
// ActOnNextDialog for a later dialog.
void CALLBACK ActTimer(HWND, UINT, UINT_PTR id, DWORD) {
  std::vector<HWND> now;
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectDialogs, (LPARAM)&now);
  for (HWND h : now) {
    bool old = false;
    for (HWND b : g_before) old = old || b == h;
    if (old) continue;
    ::KillTimer(nullptr, id);
    auto act = std::move(g_act);
    g_act = nullptr;
    if (act) act(h);
    return;
  }
}
}  // namespace

HINSTANCE g_hSkinRes = nullptr;

void UseSkinTheme() { BuildConfigPaths("Vesk", FALSE, nullptr); }

// Takes a snapshot of the dialogs already open so ActTimer acts only on a new one. The thread
// timer fires only inside a message loop, such as the one DoModal runs.
void ActOnNextDialog(std::function<void(HWND)> act) {
  g_before.clear();
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectDialogs, (LPARAM)&g_before);
  g_act = std::move(act);
  ::SetTimer(nullptr, 0, 30, ActTimer);
}

void Pump(DWORD ms) {
  DWORD end = ::GetTickCount() + ms;
  MSG msg;
  // Compared as a signed difference, so the wait still ends when the tick count wraps around.
  while ((int)(end - ::GetTickCount()) > 0) {
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    ::Sleep(5);
  }
}

INT_PTR RunModal(CDialog& dlg) {
  ::SetLastError(0);
  const INT_PTR result = dlg.DoModal();
  if (result != -1) return result;
  const DWORD error = ::GetLastError();
  MSG msg;
  // On failure the report also tells whether a WM_QUIT is waiting and whether the theme's dialog
  // background picture loads.
  const BOOL quit = ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
  const std::string picture = SkinImagePath(SkinThemeString(kSkinDialogSection, "backgrdbmp", "dialogBK.jpg"));
  CQKBitmap bitmap;
  const BOOL loads = bitmap.LoadFile(picture.c_str());
  std::fprintf(stderr, "DoModal gave -1: last error %lu, quit pending %d, desktop %p, theme %s, picture %s loads %d\n",
               (unsigned long)error, quit, (void*)::GetDesktopWindow(), g_ConfigPaths.themeFile, picture.c_str(),
               loads);
  return result;
}

std::wstring PngPath(const char* name) {
  std::string s(name);
  // Each byte becomes one wide character, so the name is widened as it stands, without code-page
  // conversion.
  return std::wstring(s.begin(), s.end());
}

std::vector<std::string> VisibleButtons(HWND dlg) {
  std::vector<std::string> out;
  // Collects the texts of the visible buttons among three fixed ids, in id order.
  for (int id = 29714; id <= 29716; ++id) {
    HWND b = ::GetDlgItem(dlg, id);
    if (!b || !::IsWindowVisible(b)) continue;
    char text[64] = "";
    ::GetWindowTextA(b, text, sizeof text);
    out.push_back(text);
  }
  return out;
}

COLORREF WindowPicture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= w || y >= h) return CLR_INVALID;
  DWORD v = px[(size_t)y * w + x];
  // The DIB stores each pixel as 0x00RRGGBB, and RGB reorders it into a COLORREF. Points outside
  // the picture give CLR_INVALID.
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

WindowPicture Capture(HWND hwnd) {
  WindowPicture pic;
  RECT r;
  ::GetWindowRect(hwnd, &r);
  pic.w = r.right - r.left;
  pic.h = r.bottom - r.top;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = pic.w;
  // A negative height makes the DIB top-down, so row Y starts at Y * W, as At expects.
  bi.bmiHeader.biHeight = -pic.h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC mem = ::CreateCompatibleDC(nullptr);
  HBITMAP bmp = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  ::PrintWindow(hwnd, mem, 0);
  ::GdiFlush();
  pic.px.assign(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + (size_t)pic.w * pic.h);
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  return pic;
}

bool SaveScreenPng(HWND hwnd, const char* name) {
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  return winprobe::SaveScreenArea(hwnd, PngPath(name));
}

// A colour counts as white only when every channel is above 200: RGB(210, 230, 255) does, RGB(255,
// 255, 190) does not.
bool IsWhiteish(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200; }

void UseThemeText(const char* name, const std::string& text) {
  // Called first so that g_ConfigPaths.themeFolder names the standard theme. That folder replaces
  // each "$P", letting the written theme name the standard pictures by full path, and each "\n"
  // becomes "\r\n".
  UseSkinTheme();
  const std::string pics = g_ConfigPaths.themeFolder;
  std::string body;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == 'P') {
      body += pics;
      ++i;
    } else if (text[i] == '\n') {
      body += "\r\n";
    } else {
      body += text[i];
    }
  }
  char exe[MAX_PATH];
  GetModuleFolder(exe, sizeof exe, nullptr);
  // Static so that the text settings.alternativeFolder points at outlives this call; each call
  // replaces it. The theme is written to NAME\Theme\Vesk.thm beside the executable.
  static std::string base;
  base = std::string(exe) + name;
  ::CreateDirectoryA(base.c_str(), nullptr);
  ::CreateDirectoryA((base + "\\Theme").c_str(), nullptr);
  HANDLE f = ::CreateFileA((base + "\\Theme\\Vesk.thm").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  if (f != INVALID_HANDLE_VALUE) {
    ::WriteFile(f, body.data(), (DWORD)body.size(), &written, nullptr);
    ::CloseHandle(f);
  }
  ConfigSettings settings;
  settings.alternativeFolder = base.c_str();
  BuildConfigPaths("Vesk", FALSE, &settings);
}
