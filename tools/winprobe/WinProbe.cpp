#include "WinProbe.h"

#include <commctrl.h>
#include <gdiplus.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace winprobe {
namespace {

WindowInfo Describe(HWND h) {
  WindowInfo w;
  w.hwnd = h;
  GetWindowThreadProcessId(h, &w.pid);
  w.id = GetDlgCtrlID(h);
  w.visible = IsWindowVisible(h) != FALSE;
  char buf[512];
  int n = GetClassNameA(h, buf, sizeof buf);
  w.className.assign(buf, n > 0 ? n : 0);
  // WM_GETTEXT works across processes for every window kind we read; a window whose
  // thread does not answer within a second is read as having no text.
  DWORD_PTR len = 0;
  // The text may grow between the two questions (a list's line updated meanwhile): it is read
  // with room to spare, and again with more while it fills the room, never cut short.
  if (SendMessageTimeoutA(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &len) && len > 0) {
    size_t room = static_cast<size_t>(len) + 1 + 256;
    for (int tries = 0; tries < 4; ++tries, room *= 2) {
      std::string text(room, '\0');
      DWORD_PTR got = 0;
      if (!SendMessageTimeoutA(h, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 1000,
                               &got))
        break;
      if (got + 1 >= text.size() && tries < 3) continue;
      text.resize(got < text.size() ? static_cast<size_t>(got) : 0);
      w.text = text;
      break;
    }
  }
  return w;
}

struct EnumState {
  DWORD pid;
  bool visibleOnly;
  std::vector<WindowInfo>* out;
};

BOOL CALLBACK CollectTop(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<EnumState*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (s->pid && pid != s->pid) return TRUE;
  if (s->visibleOnly && !IsWindowVisible(h)) return TRUE;
  s->out->push_back(Describe(h));
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND h, LPARAM lp) {
  reinterpret_cast<std::vector<WindowInfo>*>(lp)->push_back(Describe(h));
  return TRUE;
}

std::string StripAmpersands(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  return s;
}

int PngEncoderClsid(CLSID* clsid) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  if (size == 0) return -1;
  std::vector<BYTE> buf(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
  Gdiplus::GetImageEncoders(count, size, codecs);
  for (UINT i = 0; i < count; ++i) {
    if (wcscmp(codecs[i].MimeType, L"image/png") == 0) {
      *clsid = codecs[i].Clsid;
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

std::vector<WindowInfo> TopLevelWindows(DWORD pid, bool visibleOnly) {
  std::vector<WindowInfo> out;
  EnumState s{pid, visibleOnly, &out};
  EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&s));
  return out;
}

std::vector<WindowInfo> ChildWindows(HWND parent) {
  std::vector<WindowInfo> out;
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&out));
  return out;
}

HWND WaitForWindow(const std::string& part, DWORD pid, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    for (const auto& w : TopLevelWindows(pid, true))
      if (w.text.find(part) != std::string::npos) return w.hwnd;
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    // Keep this thread's own windows alive while waiting.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(50);
  }
}

bool ActOnModalWindow(const std::function<HWND()>& find, const std::function<void()>& call,
                      const std::function<void(HWND)>& act) {
  std::atomic<bool> returned{false};
  std::atomic<bool> gaveUp{false};
  std::atomic<int> stage{0};  // 0 looking for the window, 1 acting on it, 2 acted
  std::thread person([&] {
    for (; !returned && !gaveUp; Sleep(50)) {
      if (HWND w = find()) {
        stage = 1;
        act(w);
        stage = 2;
        return;
      }
    }
  });
  // A window that never comes, an action that never ends or a window that stays after it
  // must fail the test, not hang it: after a minute the watcher says which, what this
  // process shows, and closes its dialogs, so that `call` returns.
  std::thread watcher([&] {
    const DWORD start = GetTickCount();
    while (!returned && GetTickCount() - start < 60000) Sleep(50);
    if (returned) return;
    gaveUp = true;
    static const char* const kStages[] = {"did not come", "was found and the action on it has not ended",
                                          "was acted on and the call has not returned"};
    std::fprintf(stderr, "winprobe: after 60 s the awaited window %s; shown:\n", kStages[stage.load()]);
    for (const auto& w : TopLevelWindows(GetCurrentProcessId(), true)) {
      std::fprintf(stderr, "  %p %s \"%s\"\n", (void*)w.hwnd, w.className.c_str(), w.text.c_str());
      if (w.className == "#32770") PostMessageA(w.hwnd, WM_CLOSE, 0, 0);
    }
  });
  call();
  returned = true;
  person.join();
  watcher.join();
  return stage == 2 && !gaveUp;
}

bool ActOnModalWindow(const std::string& part, const std::function<void()>& call,
                      const std::function<void(HWND)>& act) {
  const DWORD self = GetCurrentProcessId();
  return ActOnModalWindow(
      [&]() -> HWND {
        for (const auto& w : TopLevelWindows(self, true))
          if (w.text.find(part) != std::string::npos) return w.hwnd;
        return nullptr;
      },
      call, act);
}

HWND WaitForDialogText(const std::string& needle, DWORD timeoutMs, std::string& texts) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    for (const auto& w : TopLevelWindows(0, true)) {
      if (w.className != "#32770") continue;
      std::string all = w.text;
      for (const auto& c : ChildWindows(w.hwnd)) all += "\n" + c.text;
      if (all.find(needle) != std::string::npos) {
        texts = all;
        return w.hwnd;
      }
    }
    Sleep(200);
  }
  return nullptr;
}

std::vector<HWND> DialogsWithControl(int id) {
  struct Search {
    int id;
    std::vector<HWND> found;
  } search{id, {}};
  // Class and ids only: no window's text is asked for, so a busy program does not slow the
  // count.
  EnumWindows(
      [](HWND h, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        char cls[16] = "";
        GetClassNameA(h, cls, sizeof cls);
        if (strcmp(cls, "#32770") == 0 && FindChildById(h, s->id)) s->found.push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForDialogWithControl(int id, DWORD timeoutMs, DWORD pid) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    for (HWND dlg : DialogsWithControl(id)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(dlg, &owner);
      if (!IsWindowVisible(dlg) || (pid && owner != pid)) continue;
      if (!pid || IsWindowVisible(FindChildById(dlg, id))) return dlg;
    }
    Sleep(200);
  }
  return nullptr;
}

namespace {
struct IdSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchId(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<IdSearch*>(lp);
  if (GetDlgCtrlID(h) != s->id) return TRUE;
  s->found = h;
  return FALSE;
}
}  // namespace

HWND FindChildById(HWND parent, int id) {
  IdSearch s{id, nullptr};
  EnumChildWindows(parent, MatchId, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND FindButton(HWND parent, const std::string& text) {
  char* end = nullptr;
  long id = std::strtol(text.c_str(), &end, 10);
  if (!text.empty() && end && *end == '\0') return FindChildById(parent, static_cast<int>(id));
  for (const auto& w : ChildWindows(parent))
    if (StripAmpersands(w.text) == StripAmpersands(text)) return w.hwnd;
  return nullptr;
}

bool ClickButton(HWND parent, const std::string& text) {
  HWND b = FindButton(parent, text);
  if (!b) return false;
  // Posted so that a modal loop started by the click does not block the prober.
  PostMessageA(b, BM_CLICK, 0, 0);
  return true;
}

bool PressButton(HWND parent, const std::string& text) {
  HWND b = FindButton(parent, text);
  if (!b || !IsWindowVisible(b)) return false;
  RECT r;
  GetWindowRect(b, &r);
  // Real input: the pointer moves there and the button goes down and up, as a person does it.
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in[3] = {};
  for (INPUT& i : in) i.type = INPUT_MOUSE;
  in[0].mi.dx = ((r.left + r.right) / 2 * 65535 + w / 2) / (w - 1);
  in[0].mi.dy = ((r.top + r.bottom) / 2 * 65535 + h / 2) / (h - 1);
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  return SendInput(3, in, sizeof(INPUT)) == 3;
}

void SendText(HWND target, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsDBCSLeadByte(c) && i + 1 < text.size()) {
      WPARAM w = (static_cast<WPARAM>(c) << 8) | static_cast<unsigned char>(text[i + 1]);
      PostMessageA(target, WM_IME_CHAR, w, 0);
      ++i;
    } else {
      PostMessageA(target, WM_CHAR, c, 0);
    }
  }
}

void SendKey(HWND target, UINT vk) {
  PostMessageA(target, WM_KEYDOWN, vk, 1);
  PostMessageA(target, WM_KEYUP, vk, 0xC0000001);
}

void ClickAt(HWND target, int x, int y, bool right) {
  LPARAM pos = MAKELPARAM(x, y);
  PostMessageA(target, WM_MOUSEMOVE, 0, pos);
  PostMessageA(target, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, pos);
  PostMessageA(target, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, pos);
}

void ClickAtWithKeys(HWND target, int x, int y, WPARAM keys) {
  LPARAM pos = MAKELPARAM(x, y);
  PostMessageA(target, WM_MOUSEMOVE, keys, pos);
  PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON | keys, pos);
  PostMessageA(target, WM_LBUTTONUP, keys, pos);
}

bool SaveBitmapPng(HBITMAP bmp, const std::wstring& path) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  bool ok = false;
  {
    Gdiplus::Bitmap image(bmp, nullptr);
    CLSID png;
    if (PngEncoderClsid(&png) >= 0) ok = image.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
  }
  Gdiplus::GdiplusShutdown(token);
  return ok;
}

namespace {

// Reading the screen goes through the process's one shared connection to the display. Read
// from a second thread while the window's own thread used that connection too (loading a
// cursor), the display library deadlocked both threads on a loaded machine. So a window of
// this process is read in its own thread: a hook on that thread runs the read when a message
// sent to the window arrives (the window itself ignores the message).
struct RunRequest {
  std::function<void()> fn;
  std::atomic<bool> claimed{false};
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

UINT RunHereMessage() {
  static const UINT m = RegisterWindowMessageA("VeskProbeRunHere");
  return m;
}

LRESULT CALLBACK RunHere(int code, WPARAM w, LPARAM l) {
  const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(l);
  if (code == HC_ACTION && m->message == RunHereMessage() && m->lParam) {
    auto* req = reinterpret_cast<RunRequest*>(m->lParam);
    if (!req->claimed.exchange(true)) {
      req->fn();
      SetEvent(req->done);
    }
  }
  return CallNextHookEx(nullptr, code, w, l);
}

bool SaveWindowPngHere(HWND hwnd, const std::wstring& path) {
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return false;
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  // A visible window is copied from the screen: PrintWindow of another process's
  // window comes back black under Wine. Hidden windows can only be printed.
  if (!IsWindowVisible(hwnd) || !BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY)) PrintWindow(hwnd, mem, 0);
  SelectObject(mem, old);
  bool ok = SaveBitmapPng(bmp, path);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace

void InWindowThread(HWND hwnd, const std::function<void()>& fn) {
  DWORD pid = 0;
  const DWORD thread = GetWindowThreadProcessId(hwnd, &pid);
  if (!thread || pid != GetCurrentProcessId() || thread == GetCurrentThreadId()) return fn();
  auto* req = new RunRequest;
  req->fn = fn;
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, RunHere, nullptr, thread);
  DWORD_PTR result = 0;
  const bool answered = hook && SendMessageTimeoutA(hwnd, RunHereMessage(), 0, reinterpret_cast<LPARAM>(req),
                                                    SMTO_NORMAL, 10000, &result);
  if (hook) UnhookWindowsHookEx(hook);
  // A thread that answers no message (not in a message loop) leaves the read to this one.
  if (!req->claimed.exchange(true))
    fn();
  else
    WaitForSingleObject(req->done, INFINITE);
  // Unanswered, the hook may still hold the request: it is left, not freed under it.
  if (answered) {
    CloseHandle(req->done);
    delete req;
  }
}

bool SaveWindowPng(HWND hwnd, const std::wstring& path) {
  bool ok = false;
  InWindowThread(hwnd, [&] { ok = SaveWindowPngHere(hwnd, path); });
  return ok;
}

namespace {

void PumpOwnMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

BOOL CALLBACK FindPendingPaint(HWND child, LPARAM pending) {
  if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
    *reinterpret_cast<bool*>(pending) = true;
    return FALSE;
  }
  return TRUE;
}

bool PaintPending(HWND hwnd) {
  if (GetUpdateRect(hwnd, nullptr, FALSE)) return true;
  bool pending = false;
  EnumChildWindows(hwnd, FindPendingPaint, reinterpret_cast<LPARAM>(&pending));
  return pending;
}

// A 32-bit DIB section, top row first, of w x h pixels; `bits` gets its memory.
HBITMAP TopDownDib(HDC dc, int w, int h, void** bits) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  return CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Reads the screen into memory kept from read to read. Fresh memory for every read cost more
// than the read itself: each page of a new buffer faults in once, and a table's picture is a
// few hundred pages (on a virtual machine a fifth of a second of CPU a read, and a wait for a
// still window reads many times). One per thread: the reads of the prober's own windows run on
// their threads.
class ScreenReader {
 public:
  ~ScreenReader() {
    if (mem_) {
      if (dib_) SelectObject(mem_, old_);
      DeleteDC(mem_);
    }
    if (dib_) DeleteObject(dib_);
  }

  // The screen's pixels in `r` (what the display shows, from every process's windows) into
  // `px`; empty when they could not be read.
  void Read(const RECT& r, std::vector<DWORD>& px) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0 || !Fit(w, h)) {
      px.clear();
      return;
    }
    HDC screen = GetDC(nullptr);
    BitBlt(mem_, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    ReleaseDC(nullptr, screen);
    px.resize(size_t(w) * size_t(h));
    const DWORD* row = static_cast<const DWORD*>(bits_);
    for (int y = 0; y < h; ++y) memcpy(px.data() + size_t(y) * w, row + size_t(y) * w_, size_t(w) * sizeof(DWORD));
  }

 private:
  // A DIB at least w x h; grown, never shrunk (rows are w_ wide).
  bool Fit(int w, int h) {
    if (dib_ && w <= w_ && h <= h_) return true;
    if (!mem_) mem_ = CreateCompatibleDC(nullptr);
    if (!mem_) return false;
    if (dib_) {
      SelectObject(mem_, old_);
      DeleteObject(dib_);
      dib_ = nullptr;
    }
    const int nw = w > w_ ? w : w_, nh = h > h_ ? h : h_;
    dib_ = TopDownDib(nullptr, nw, nh, &bits_);
    if (!dib_ || !bits_) {
      if (dib_) DeleteObject(dib_);
      dib_ = nullptr;
      w_ = h_ = 0;
      return false;
    }
    old_ = SelectObject(mem_, dib_);
    w_ = nw;
    h_ = nh;
    return true;
  }

  HDC mem_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
  int w_ = 0, h_ = 0;
};

void ScreenPixels(const RECT& r, std::vector<DWORD>& px) {
  static thread_local ScreenReader reader;
  reader.Read(r, px);
}

std::vector<DWORD> ScreenPixels(const RECT& r) {
  std::vector<DWORD> px;
  ScreenPixels(r, px);
  return px;
}

// The screen where the window stands, as 32-bit pixels into `px`; `at` gets where that was.
void ScreenPixels(HWND hwnd, std::vector<DWORD>& px, RECT* at = nullptr) {
  RECT r;
  if (!GetWindowRect(hwnd, &r)) {
    px.clear();
    return;
  }
  if (at) *at = r;
  InWindowThread(hwnd, [&] { ScreenPixels(r, px); });
}

}  // namespace

namespace {
std::atomic<HANDLE> g_markerSeen{nullptr};

UINT MarkerMessage() {
  static const UINT m = RegisterWindowMessageA("VeskProbePostedMarker");
  return m;
}

LRESULT CALLBACK WatchForMarker(int code, WPARAM removed, LPARAM l) {
  const MSG* msg = reinterpret_cast<const MSG*>(l);
  if (code == HC_ACTION && removed == PM_REMOVE && msg->message == MarkerMessage())
    if (HANDLE seen = g_markerSeen.load()) SetEvent(seen);
  return CallNextHookEx(nullptr, code, removed, l);
}

// Waits for `event` while this thread's own windows keep running.
bool PumpUntilSignalled(HANDLE event, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    PumpOwnMessages();
    DWORD spent = GetTickCount() - start;
    if (spent >= timeoutMs) return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
    if (MsgWaitForMultipleObjects(1, &event, FALSE, timeoutMs - spent, QS_ALLINPUT) == WAIT_OBJECT_0) return true;
  }
}
}  // namespace

bool WaitPostedHandled(HWND hwnd, DWORD timeoutMs) {
  DWORD pid = 0;
  DWORD thread = GetWindowThreadProcessId(hwnd, &pid);
  if (!thread || pid != GetCurrentProcessId()) return false;
  HANDLE seen = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_markerSeen = seen;
  HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, WatchForMarker, nullptr, thread);
  bool ok = hook && PostMessageA(hwnd, MarkerMessage(), 0, 0) && PumpUntilSignalled(seen, timeoutMs);
  if (hook) UnhookWindowsHookEx(hook);
  g_markerSeen = nullptr;
  CloseHandle(seen);
  return ok;
}

namespace {
// WaitPaintedAndStill that also hands back the last picture read (`last`, valid until the
// thread's next wait) and where it was read.
bool WaitStill(HWND hwnd, DWORD timeoutMs, const std::vector<DWORD>*& lastOut, RECT& at) {
  const DWORD start = GetTickCount();
  // Two buffers of the thread that trade places and outlive the wait: a read lands in memory
  // that earlier reads already touched.
  static thread_local std::vector<DWORD> last, now;
  lastOut = &last;
  last.clear();
  for (;;) {
    PumpOwnMessages();
    if (!IsWindow(hwnd)) return false;
    if (!PaintPending(hwnd)) {
      ScreenPixels(hwnd, now, &at);
      if (!now.empty() && now == last) return true;
      last.swap(now);
    } else {
      last.clear();
    }
    if (GetTickCount() - start >= timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 60, QS_ALLINPUT);
  }
}

bool SavePixelsPng(const std::vector<DWORD>& px, int w, int h, const std::wstring& path) {
  if (w <= 0 || h <= 0 || px.size() != size_t(w) * size_t(h)) return false;
  void* bits = nullptr;
  HBITMAP dib = TopDownDib(nullptr, w, h, &bits);
  if (!dib || !bits) return false;
  memcpy(bits, px.data(), px.size() * sizeof(DWORD));
  const bool ok = SaveBitmapPng(dib, path);
  DeleteObject(dib);
  return ok;
}
}  // namespace

bool WaitPaintedAndStill(HWND hwnd, DWORD timeoutMs) {
  const std::vector<DWORD>* last = nullptr;
  RECT at;
  return WaitStill(hwnd, timeoutMs, last, at);
}

bool SaveSettledWindowPng(HWND hwnd, const std::wstring& path, DWORD timeoutMs) {
  if (IsWindowVisible(hwnd)) {
    // A still window's last reading is its picture: reading the screen a third time cost as
    // much as the two readings that found it still.
    const std::vector<DWORD>* px = nullptr;
    RECT at, now;
    if (WaitStill(hwnd, timeoutMs, px, at) && GetWindowRect(hwnd, &now) && EqualRect(&at, &now) &&
        SavePixelsPng(*px, at.right - at.left, at.bottom - at.top, path))
      return true;
  }
  return SaveWindowPng(hwnd, path);
}

bool SaveScreenArea(HWND hwnd, const std::wstring& path, DWORD timeoutMs) {
  SetForegroundWindow(hwnd);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Saved even when it never settles: a picture of a moving window still shows what went wrong.
  WaitPaintedAndStill(hwnd, timeoutMs);
  return SaveWindowPng(hwnd, path);
}

}  // namespace winprobe

namespace winprobe {

namespace {
HWND FindListIn(HWND hwnd) {
  char cls[64] = "";
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpiA(cls, "ODListCtrl") == 0 || lstrcmpiA(cls, "SysListView32") == 0) return hwnd;
  for (const auto& w : ChildWindows(hwnd))
    if (w.className == "ODListCtrl" || w.className == "SysListView32") return w.hwnd;
  return nullptr;
}
// A record whose text buffer lives in another process: the record and a buffer behind it are
// written there, the message asks the window to fill the buffer, and the text is read back.
class CRemoteText {
 public:
  CRemoteText(HWND target, size_t recordSize) : m_target(target), m_recordSize(recordSize) {
    DWORD pid = 0;
    GetWindowThreadProcessId(target, &pid);
    m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (m_process) m_remote = (BYTE*)VirtualAllocEx(m_process, nullptr, recordSize + kText, MEM_COMMIT, PAGE_READWRITE);
  }
  ~CRemoteText() {
    if (m_remote) VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
    if (m_process) CloseHandle(m_process);
  }
  bool Ok() const { return m_remote != nullptr; }
  LPSTR Buffer() const { return (LPSTR)(m_remote + m_recordSize); }
  static constexpr int kText = 260;
  std::string Ask(const void* record, UINT msg, WPARAM wp) {
    char text[kText] = "";
    SIZE_T done = 0;
    WriteProcessMemory(m_process, m_remote, record, m_recordSize, &done);
    WriteProcessMemory(m_process, m_remote + m_recordSize, text, 1, &done);
    SendMessageA(m_target, msg, wp, (LPARAM)m_remote);
    ReadProcessMemory(m_process, m_remote + m_recordSize, text, sizeof text - 1, &done);
    text[sizeof text - 1] = '\0';
    return text;
  }

 private:
  HWND m_target;
  size_t m_recordSize;
  HANDLE m_process = nullptr;
  BYTE* m_remote = nullptr;
};

}  // namespace

std::vector<std::string> ReadListHeader(HWND hwnd) {
  std::vector<std::string> titles;
  HWND list = FindListIn(hwnd);
  HWND header = list ? FindWindowExA(list, nullptr, "SysHeader32", nullptr) : nullptr;
  if (!header) return titles;
  const int columns = (int)SendMessageA(header, HDM_GETITEMCOUNT, 0, 0);
  CRemoteText remote(header, sizeof(HDITEMA));
  for (int i = 0; remote.Ok() && i < columns && i < 64; ++i) {
    HDITEMA item{};
    item.mask = HDI_TEXT;
    item.cchTextMax = CRemoteText::kText;
    item.pszText = remote.Buffer();
    titles.push_back(remote.Ask(&item, HDM_GETITEMA, (WPARAM)i));
  }
  return titles;
}

std::vector<std::vector<std::string>> ReadListRows(HWND hwnd) {
  std::vector<std::vector<std::string>> rows;
  HWND list = FindListIn(hwnd);
  if (!list) return rows;
  HWND header = FindWindowExA(list, nullptr, "SysHeader32", nullptr);
  const int columns = header ? (int)SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) : 1;
  const int count = (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
  CRemoteText remote(list, sizeof(LVITEMA));
  for (int r = 0; remote.Ok() && r < count && r < 10000; ++r) {
    std::vector<std::string> cells;
    for (int col = 0; col < columns && col < 64; ++col) {
      LVITEMA item{};
      item.iSubItem = col;
      item.cchTextMax = CRemoteText::kText;
      item.pszText = remote.Buffer();
      cells.push_back(remote.Ask(&item, LVM_GETITEMTEXTA, (WPARAM)r));
    }
    rows.push_back(cells);
  }
  return rows;
}

}  // namespace winprobe

namespace winprobe {

void CopyProgramFiles(const std::string& from, const std::string& to) {
  for (const char* pattern : {"\\*.exe", "\\*.dll"}) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((from + pattern).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) continue;
    do {
      std::string name = fd.cFileName;
      if (name.rfind("Vesk_Res", 0) == 0) continue;
      CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
  }
}

namespace {
double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

}  // namespace

bool MeasureClose(HWND box, int buttonId, HWND main, CloseTiming* out, DWORD timeoutMs) {
  HWND button = FindButton(box, std::to_string(buttonId));
  if (!button || !out) return false;
  *out = CloseTiming();
  RECT r;
  GetWindowRect(box, &r);
  // A band across the box's middle, inside the screen: enough to tell the box from the table.
  const int cy = (r.top + r.bottom) / 2;
  RECT band = {std::max<LONG>(r.left + 4, 0), std::max(cy - 8, 0),
               std::min<LONG>(r.right - 4, GetSystemMetrics(SM_CXSCREEN)),
               std::min(cy + 8, GetSystemMetrics(SM_CYSCREEN))};
  const std::vector<DWORD> before = ScreenPixels(band);
  const double start = NowMs();
  // The click as the box receives it (a skinned button answers the mouse, not BM_CLICK).
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  std::vector<DWORD> px;
  while (NowMs() - start < timeoutMs) {
    const double now = NowMs() - start;
    if (out->hidden < 0 && (!IsWindow(box) || !IsWindowVisible(box))) out->hidden = now;
    if (out->hidden >= 0 && out->answered < 0) {
      DWORD_PTR result = 0;
      if (SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result)) out->answered = NowMs() - start;
    }
    if (out->screen < 0) {
      ScreenPixels(band, px);
      size_t changed = 0;
      for (size_t i = 0; i < px.size() && i < before.size(); ++i)
        changed += (px[i] & 0xFFFFFF) != (before[i] & 0xFFFFFF);
      // Most of the band shows something else: the box is off the screen.
      if (!px.empty() && changed * 2 > px.size()) out->screen = NowMs() - start;
    }
    if (out->hidden >= 0 && out->answered >= 0 && out->screen >= 0) return true;
    Sleep(1);
  }
  return false;
}

}  // namespace winprobe
