// The about boxes: the framework's and the game's, their size, texts, icon and caption.
#include <gtest/gtest.h>

#include "AboutDlg.h"
#include "DialogTestUtil.h"
#include "SkinTestEnv.h"
#include "WinProbe.h"

namespace {
// Captions kept as byte strings in the program's code page: kAbout must be followed directly by
// the product name to make the title, and kOK is the caption ClickVisible looks for to close the
// box.
const char kAbout[] = "\xB9\xD8\xD3\xDA";
const char kOK[] = "\xC8\xB7\xB6\xA8";

// Everything Open read while the box was up; pic is the captured picture that IconPixels samples
// at the icon rectangle.
struct Seen {
  SIZE size = {};
  std::string title, text1, text2;
  bool iconShown = false, okInside = false, textsInside = false;
  RECT ok = {}, icon = {};
  WindowPicture pic;
};

// The callback is armed before RunModal, so it runs inside the modal loop once the box exists. It
// pumps 100 ms so the box lays out and paints, reads every field, then clicks the OK caption,
// which must end the loop with IDOK.
Seen Open(CSkinAboutDlg& dlg, const char* png) {
  Seen s;
  ActOnNextDialog([&](HWND h) {
    CloseLater(h);
    Pump(100);
    RECT r;
    ::GetWindowRect(h, &r);
    s.size = {r.right - r.left, r.bottom - r.top};
    char title[128] = "";
    ::GetWindowTextA(h, title, sizeof title);
    s.title = title;
    s.text1 = ItemText(h, IDC_ABOUT_TEXT1);
    s.text2 = ItemText(h, IDC_ABOUT_TEXT2);
    s.iconShown = ItemVisible(h, IDC_ABOUT_ICON);
    RECT client;
    ::GetClientRect(h, &client);
    s.ok = ItemRect(h, IDOK);
    s.icon = ItemRect(h, IDC_ABOUT_ICON);
    s.okInside = Inside(client, s.ok);
    s.textsInside = Inside(client, ItemRect(h, IDC_ABOUT_TEXT1)) && Inside(client, ItemRect(h, IDC_ABOUT_TEXT2));
    s.pic = Capture(h);
    if (png) SaveScreenPng(h, png);
    EXPECT_TRUE(ClickVisible(h, kOK));
  });
  EXPECT_EQ(RunModal(dlg), IDOK);
  return s;
}

// Counts non-white pixels in a 32x32 square starting at the icon rectangle's top-left corner.
int IconPixels(const Seen& s) {
  int n = 0;
  for (int y = s.icon.top; y < s.icon.top + 32; ++y)
    for (int x = s.icon.left; x < s.icon.left + 32; ++x)
      if (!IsWhiteish(s.pic.At(x, y))) ++n;
  return n;
}

class AboutDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { UseSkinTheme(); }
};

TEST_F(AboutDlgTest, GameBox) {
  CAboutDlg dlg;
  Seen s = Open(dlg, "about_game.png");
  // The width adds the border on both sides, the height only one border plus the caption. With a
  // border of 4 and a caption of 24 the box is 340 by 153.
  EXPECT_EQ(s.size.cx, 2 * dlg.GetBorderWidth() + 332);
  EXPECT_EQ(s.size.cy, dlg.GetBorderWidth() + dlg.GetCaptionHeight() + 125);
  EXPECT_EQ(s.title, std::string(kAbout) + (LPCSTR)CSkinAboutDlg::ProductName());
  EXPECT_EQ(s.text1.rfind(std::string((LPCSTR)CSkinAboutDlg::ProductName()) + "\n", 0), 0u);
  // This test program carries no version block: no build text, and no "Build" left dangling.
  EXPECT_EQ(s.text1.find(" Build"), std::string::npos);
  EXPECT_NE(s.text2.find('\n'), std::string::npos);
  // Over 50 non-white pixels where the hidden control sits shows the box painted the icon there
  // itself.
  EXPECT_FALSE(s.iconShown);  // drawn by the box instead
  EXPECT_GT(IconPixels(s), 50);
  EXPECT_TRUE(s.okInside);
  EXPECT_TRUE(s.textsInside);
  // The OK button ends 5 pixels above the bottom border, and its centre is within 1 pixel of the
  // box's centre to allow for halving odd widths.
  EXPECT_EQ(s.ok.bottom, s.size.cy - dlg.GetBorderWidth() - 5);
  EXPECT_NEAR((s.ok.left + s.ok.right) / 2, s.size.cx / 2, 1);
  EXPECT_EQ(dlg.m_nFlag, 0);
}

TEST_F(AboutDlgTest, FrameworkBoxSizeAndMissingIcon) {
  struct Case {
    UINT icon;
    bool placeholderShown;
    const char* png;
  } cases[] = {{29894, false, "about_framework.png"}, {4242, true, "about_noicon.png"}};
  for (const Case& c : cases) {
    CSkinAboutDlg dlg(c.icon);
    Seen s = Open(dlg, c.png);
    EXPECT_EQ(s.size.cx, 2 * dlg.GetBorderWidth() + 332);
    // Same width as the game's box, 40 pixels less height (85 against 125).
    EXPECT_EQ(s.size.cy, dlg.GetBorderWidth() + dlg.GetCaptionHeight() + 85);
    // A loaded icon is drawn by the box; without one the placeholder stays.
    EXPECT_EQ(s.iconShown, c.placeholderShown) << c.icon;
    EXPECT_EQ(dlg.m_hIcon, nullptr);  // shared with the module: only forgotten on close
    EXPECT_TRUE(s.okInside);
  }
}

}  // namespace
