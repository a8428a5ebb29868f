// The window prober against a small window of this process: what end-to-end tests rely on.
#include "WinProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// "确定" and "取消" in GBK.
const char kOk[] = "\xC8\xB7\xB6\xA8";
const char kCancel[] = "\xC8\xA1\xCF\xFB";

int g_clicked = 0;

LRESULT CALLBACK TestProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED) g_clicked = LOWORD(w);
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r{0, 0, 40, 40};
    HBRUSH b = CreateSolidBrush(RGB(200, 30, 40));
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

class ProbeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = TestProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VeskProbeTest";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc);
    top = CreateWindowA("VeskProbeTest", "Probe test window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                        nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(top, nullptr);
    CreateWindowA("STATIC", "hello", WS_CHILD | WS_VISIBLE, 50, 10, 100, 20, top, (HMENU)100, nullptr, nullptr);
    CreateWindowA("BUTTON", kOk, WS_CHILD | WS_VISIBLE, 50, 40, 80, 24, top, (HMENU)IDOK, nullptr, nullptr);
    CreateWindowA("BUTTON", kCancel, WS_CHILD | WS_VISIBLE, 140, 40, 80, 24, top, (HMENU)IDCANCEL, nullptr, nullptr);
    UpdateWindow(top);
    Pump();
    g_clicked = 0;
  }
  void TearDown() override { DestroyWindow(top); }
  HWND top = nullptr;
};

TEST(Harness, AnsiCodePageIs936) { EXPECT_EQ(GetACP(), 936u); }

TEST_F(ProbeWindow, FindsWindowByTitleAndReadsChildren) {
  EXPECT_EQ(winprobe::WaitForWindow("Probe test", GetCurrentProcessId(), 2000), top);
  auto kids = winprobe::ChildWindows(top);
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(kids[0].text, "hello");
  EXPECT_EQ(kids[0].id, 100);
  EXPECT_EQ(kids[1].text, kOk);
  EXPECT_EQ(kids[2].className, "Button");
}

TEST_F(ProbeWindow, ClicksButtonsByChineseTextOrId) {
  ASSERT_TRUE(winprobe::ClickButton(top, kCancel));
  Pump();
  EXPECT_EQ(g_clicked, IDCANCEL);
  ASSERT_TRUE(winprobe::ClickButton(top, "1"));
  Pump();
  EXPECT_EQ(g_clicked, IDOK);
  EXPECT_FALSE(winprobe::ClickButton(top, "no such button"));
}

TEST_F(ProbeWindow, SavesWindowPictureAsPng) {
  const wchar_t* path = L"probe_window.png";
  DeleteFileW(path);
  ASSERT_TRUE(winprobe::SaveWindowPng(top, path));
  std::ifstream in("probe_window.png", std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

// A dialog found by a control's id: of any process even with the control hidden (as the tests
// found exit dialogs), of one process only with the control shown (a box's button).
TEST_F(ProbeWindow, FindsDialogByControlIdOfOneProcess) {
  HWND dlg =
      CreateWindowA("#32770", "box", WS_POPUP | WS_VISIBLE, 20, 20, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dlg, nullptr);
  HWND yes = CreateWindowA("BUTTON", "yes", WS_CHILD, 10, 10, 60, 24, dlg, (HMENU)29714, nullptr, nullptr);
  Pump();
  const DWORD me = GetCurrentProcessId();
  EXPECT_EQ(winprobe::WaitForDialogWithControl(29714, 300), dlg);
  EXPECT_EQ(winprobe::WaitForDialogWithControl(29714, 300, me), nullptr);
  ShowWindow(yes, SW_SHOW);
  Pump();
  EXPECT_EQ(winprobe::WaitForDialogWithControl(29714, 300, me), dlg);
  EXPECT_EQ(winprobe::WaitForDialogWithControl(29714, 300, me + 4), nullptr);
  EXPECT_EQ(winprobe::WaitForDialogWithControl(29715, 300, me), nullptr);
  // Counted shown or hidden.
  ShowWindow(dlg, SW_HIDE);
  EXPECT_EQ(winprobe::DialogsWithControl(29714), std::vector<HWND>{dlg});
  EXPECT_TRUE(winprobe::DialogsWithControl(29715).empty());
  DestroyWindow(dlg);
}

// A window of this process read from another thread is read in the window's own thread (two
// threads on the process's one display connection deadlocked), and its picture is saved.
TEST_F(ProbeWindow, ReadsFromAnotherThreadRunInTheWindowsThread) {
  DWORD ranIn = 0;
  bool saved = false;
  std::atomic<bool> done{false};
  std::thread other([&] {
    winprobe::InWindowThread(top, [&] { ranIn = GetCurrentThreadId(); });
    saved = winprobe::SaveWindowPng(top, L"probe_window_other_thread.png");
    done = true;
  });
  // An unanswered request falls back to the asking thread after 10 s.
  const DWORD start = GetTickCount();
  while (!done && GetTickCount() - start < 30000) {
    Pump();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  other.join();
  EXPECT_EQ(ranIn, GetCurrentThreadId());
  EXPECT_TRUE(saved);
  DWORD here = 0;
  winprobe::InWindowThread(top, [&] { here = GetCurrentThreadId(); });
  EXPECT_EQ(here, GetCurrentThreadId());
}

// Messages posted to another thread's window are all handled once the wait returns, even when
// each one takes a while; a sent message would overtake them.
TEST(ProbeWait, PostedMessagesAreHandledBeforeTheWaitReturns) {
  static std::atomic<int> handled{0};
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HWND target = nullptr;
  std::thread owner([&] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_APP) {
        Sleep(20);  // a slow handler
        ++handled;
        return 0;
      }
      return DefWindowProcA(h, m, w, l);
    };
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ProbeWaitTarget";
    RegisterClassA(&wc);
    target = CreateWindowA("ProbeWaitTarget", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    SetEvent(ready);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    DestroyWindow(target);
  });
  ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
  for (int i = 0; i < 10; ++i) PostMessageA(target, WM_APP, 0, 0);
  EXPECT_TRUE(winprobe::WaitPostedHandled(target, 20000));
  EXPECT_EQ(handled.load(), 10);
  // Only windows of this process can be watched.
  EXPECT_FALSE(winprobe::WaitPostedHandled(GetDesktopWindow(), 100));
  PostThreadMessageA(GetWindowThreadProcessId(target, nullptr), WM_QUIT, 0, 0);
  owner.join();
  CloseHandle(ready);
}

}  // namespace
