// Dialogs from the resource library: modal loop results, Escape, DDX round trips,
// DLGINIT, WM_DISABLEMODAL, strings in GBK and profile values in the registry.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Screenshot.h"
#include "test_res.h"

namespace {

// The name given to CWinApp is what ProfileTest expects as m_pszProfileName, and it is also the
// window title the validation-box timer searches for.
class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("AfxDialogTest") {}
};
CTestApp theApp;

// Set by the environment's SetUp; ResourceTest checks that it is still the resource handle.
HINSTANCE g_hRes = nullptr;

class ResourceEnvironment : public ::testing::Environment {
 public:
  // Runs once before any test: AfxWinInit must come first, then the resource library becomes the
  // resource handle so every IDD_ and IDS_ lookup goes to it. A failed load stops SetUp at the
  // ASSERT.
  void SetUp() override {
    AfxWinInit(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_SHOW);
    g_hRes = ::LoadLibraryA("afx_test_res.dll");
    ASSERT_NE(g_hRes, nullptr);
    AfxSetResourceHandle(g_hRes);
  }
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new ResourceEnvironment);

// Posted from OnInitDialog, so the step runs only once DoModal's loop is pumping messages, not
// during dialog creation.
const UINT WM_TEST_STEP = WM_APP + 10;

// The sample dialog; a step function runs once the modal loop is going.
class CSampleDlg : public CDialog {
 public:
  CSampleDlg() : CDialog(IDD_SAMPLE) {}
  // These start values are what DDX puts into the controls: the number shows as "7", the box is
  // checked, and radio index 2 is the third button.
  CString m_strName = "\xD5\xC5\xC8\xFD";  // 张三
  int m_nNumber = 7;
  int m_bCheck = 1;
  int m_nRadio = 2;
  CEdit m_edit;
  std::function<void(CSampleDlg*)> m_step;
  // Stays -1 if OnInitDialog never runs.
  int m_nComboCount = -1;
  BOOL m_bInitDone = FALSE;
  CString m_strFontFace;
  // Set from m_bInitDone, so it records whether the template font arrived before OnInitDialog.
  BOOL m_bFontBeforeInit = FALSE;
  void OnSetFont(CFont* pFont) override {
    LOGFONTA lf = {};
    // The face stays empty when no font is passed or GetLogFont fails.
    if (pFont && pFont->GetLogFont(&lf)) m_strFontFace = lf.lfFaceName;
    m_bFontBeforeInit = !m_bInitDone;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    // DDX_Control comes first so m_edit is attached to the edit before the text exchange touches
    // it. The same calls run member to control at init and control to member on OK, and DDX_Text
    // into an int fails validation on non-numeric text.
    DDX_Control(pDX, IDC_NAME, m_edit);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_NUMBER, m_nNumber);
    DDX_Check(pDX, IDC_CHECK, m_bCheck);
    // The radio value is the 0-based index within the group that starts at IDC_RADIO1.
    DDX_Radio(pDX, IDC_RADIO1, m_nRadio);
  }
  BOOL OnInitDialog() override {
    // The base call performs the member-to-control exchange, so the combo is counted after the
    // template has filled it.
    CDialog::OnInitDialog();
    m_nComboCount = (int)SendDlgItemMessage(IDC_COMBO, CB_GETCOUNT);
    m_bInitDone = TRUE;
    PostMessage(WM_TEST_STEP);
    return TRUE;
  }
  afx_msg LRESULT OnStep(WPARAM, LPARAM) {
    if (m_step) m_step(this);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
  ON_MESSAGE(WM_TEST_STEP, &CSampleDlg::OnStep)
END_MESSAGE_MAP()

TEST(DialogTest, DataExchangeRoundTrip) {
  CSampleDlg dlg;
  CString shownName, shownNumber;
  int shownCheck = -1, shownRadio3 = -1;
  DWORD defId = 0;
  // The step first reads what init put into the controls, then types new values and clicks OK, so
  // OnOK exchanges them back into the members.
  dlg.m_step = [&](CSampleDlg* p) {
    // Members went into the controls ...
    p->GetDlgItemText(IDC_NAME, shownName);
    p->GetDlgItemText(IDC_NUMBER, shownNumber);
    shownCheck = p->IsDlgButtonChecked(IDC_CHECK);
    shownRadio3 = p->IsDlgButtonChecked(IDC_RADIO3);
    SaveWindowPng(p->m_hWnd, L"afx_dialog.png");
    p->SetDefID(IDCANCEL);
    // GetDefID carries a flag in its high word, so only LOWORD is compared below.
    defId = p->GetDefID();
    // ... and the user's edits come back on OK.
    p->m_edit.SetWindowText("\xC0\xEE\xCB\xC4");  // 李四
    p->SetDlgItemText(IDC_NUMBER, "-12");
    p->CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
    // Checking RADIO1 makes the exchanged index 0.
    p->CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
    // A BN_CLICKED notification with the button's window as lParam matches what a real click on OK
    // sends.
    p->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)p->GetDlgItem(IDOK)->m_hWnd);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(shownName, "\xD5\xC5\xC8\xFD");
  EXPECT_STREQ(shownNumber, "7");
  EXPECT_EQ(shownCheck, BST_CHECKED);
  EXPECT_EQ(shownRadio3, BST_CHECKED);
  EXPECT_STREQ(dlg.m_strName, "\xC0\xEE\xCB\xC4");
  EXPECT_EQ(dlg.m_nNumber, -12);
  EXPECT_EQ(dlg.m_bCheck, 0);
  EXPECT_EQ(dlg.m_nRadio, 0);
  EXPECT_EQ(dlg.m_nComboCount, 2);                      // strings from the template's DLGINIT
  EXPECT_STREQ(dlg.m_strFontFace, "\xCB\xCE\xCC\xE5");  // the template's font (宋体), before OnInitDialog
  EXPECT_TRUE(dlg.m_bFontBeforeInit);
  EXPECT_EQ(LOWORD(defId), IDCANCEL);
  // After DoModal both the dialog and the attached edit are detached.
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr);  // the control went with the dialog
}

TEST(DialogTest, InvalidNumberKeepsTheDialogOpen) {
  CSampleDlg dlg;
  int nBoxes = 0;
  BOOL bStillOpen = FALSE;
  dlg.m_step = [&](CSampleDlg* p) {
    // "12abc" fails the integer exchange, so OnOK shows a validation box instead of ending the
    // dialog.
    p->SetDlgItemText(IDC_NUMBER, "12abc");
    // The validation box is closed by a timer so the test can go on.
    p->SetTimer(1, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
      HWND hBox = ::FindWindowA("#32770", "AfxDialogTest");
      if (hBox) ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
      (void)id;
    });
    // SendMessage only returns once the box has been dismissed.
    p->SendMessage(WM_COMMAND, IDOK);
    nBoxes++;
    // ContinueModal is still true because the failed OnOK never called EndDialog.
    bStillOpen = ::IsWindow(p->m_hWnd) && p->ContinueModal();
    // The timer is killed before ending the dialog so no later tick goes looking for a box.
    p->KillTimer(1);
    p->EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(bStillOpen);
  EXPECT_EQ(nBoxes, 1);
}

TEST(DialogTest, EscapeCancelsAndEndDialogValueIsReturned) {
  CSampleDlg dlg;
  dlg.m_step = [](CSampleDlg* p) {
    p->GotoDlgCtrl(p->GetDlgItem(IDC_NAME));
    // The Escape key goes to the focused edit and reaches the dialog's IsDialogMessage processing,
    // which turns it into IDCANCEL; the dialog itself is the fallback target when nothing has
    // focus.
    HWND hFocus = ::GetFocus();
    ::PostMessageA(hFocus ? hFocus : p->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);

  CSampleDlg dlg2;
  // Whatever is passed to EndDialog comes back from DoModal.
  dlg2.m_step = [](CSampleDlg* p) { p->EndDialog(42); };
  EXPECT_EQ(dlg2.DoModal(), 42);
}

// A dialog whose queue never goes idle (it posts itself a message for every one it handles,
// as timers and paints kept a busy client's queue) is shown all the same.
TEST(DialogTest, ShownWhenTheQueueNeverGoesIdle) {
  CSampleDlg dlg;
  BOOL shown = FALSE;
  DWORD start = 0;
  // Each step posts the next one, so the queue is never empty; the unsigned tick difference still
  // measures 10 s across a tick wraparound.
  dlg.m_step = [&](CSampleDlg* p) {
    if (!start) start = ::GetTickCount();
    if (p->IsWindowVisible()) shown = TRUE;
    if (shown || ::GetTickCount() - start > 10000)
      p->EndDialog(IDOK);
    else
      p->PostMessage(WM_TEST_STEP);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(shown) << "the dialog stayed hidden for 10 s";
}

TEST(DialogTest, MissingTemplateReturnsMinusOne) {
  // ID 9999 has no template in the resource library.
  CDialog dlg(9999);
  EXPECT_EQ(dlg.DoModal(), -1);
  CDialog modeless;
  EXPECT_FALSE(modeless.Create(9999));
}

class CModeless : public CDialog {
 public:
  // Returned from the WM_DISABLEMODAL handler; nonzero means this window asks to stay enabled
  // while another modal loop runs.
  BOOL m_bKeepEnabled = FALSE;
  int m_nDisableAsked = 0;
  afx_msg LRESULT OnDisableModal(WPARAM, LPARAM) {
    m_nDisableAsked++;
    return m_bKeepEnabled;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CModeless, CDialog)
  ON_MESSAGE(WM_DISABLEMODAL, &CModeless::OnDisableModal)
END_MESSAGE_MAP()

TEST(DialogTest, ModalLoopDisablesOtherWindowsUnlessTheyObject) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                             nullptr, nullptr));
  // DoModal picks the main window as the default owner, which is why the owner gets disabled.
  theApp.m_pMainWnd = &owner;
  CModeless stays, yields;
  stays.m_bKeepEnabled = TRUE;
  ASSERT_TRUE(stays.Create(IDD_MODELESS, &owner));
  ASSERT_TRUE(yields.Create(IDD_MODELESS, &owner));
  // SW_SHOWNA shows both dialogs without activating them.
  stays.ShowWindow(SW_SHOWNA);
  yields.ShowWindow(SW_SHOWNA);

  BOOL ownerEnabled = TRUE, staysEnabled = FALSE, yieldsEnabled = TRUE;
  CSampleDlg dlg;
  dlg.m_step = [&](CSampleDlg* p) {
    ownerEnabled = owner.IsWindowEnabled();
    staysEnabled = stays.IsWindowEnabled();
    yieldsEnabled = yields.IsWindowEnabled();
    p->EndDialog(IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(staysEnabled);
  EXPECT_FALSE(yieldsEnabled);
  // Each window is asked exactly once, whether it objects or not.
  EXPECT_EQ(stays.m_nDisableAsked, 1);
  EXPECT_EQ(yields.m_nDisableAsked, 1);
  // Once the loop ends, the windows it disabled are enabled again.
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_TRUE(yields.IsWindowEnabled());
  // Cleared before the owner is destroyed, so later tests never see a dangling main window.
  theApp.m_pMainWnd = nullptr;
  stays.DestroyWindow();
  yields.DestroyWindow();
  owner.DestroyWindow();
}

TEST(DialogTest, ModelessDialogGetsIsDialogMessageAfterChildren) {
  CModeless dlg;
  ASSERT_TRUE(dlg.Create(IDD_MODELESS));
  dlg.ShowWindow(SW_SHOW);
  CWnd* pEdit = dlg.GetDlgItem(IDC_NAME);
  ASSERT_NE(pEdit, nullptr);
  pEdit->SetFocus();
  // Escape in the modeless dialog ends up as IDCANCEL -> OnCancel -> EndDialog (hides it).
  pEdit->PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  MSG msg;
  // Pumps until the queue is empty; AfxPumpMessage returning FALSE on WM_QUIT also ends the loop.
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && AfxPumpMessage()) {
  }
  EXPECT_FALSE(dlg.IsWindowVisible());
  dlg.DestroyWindow();
}

TEST(ResourceTest, StringsComeFromTheResourceLibraryInGbk) {
  EXPECT_EQ(AfxGetResourceHandle(), g_hRes);
  CString s;
  ASSERT_TRUE(s.LoadString(IDS_GBK_OK));
  EXPECT_STREQ(s, "\xC8\xB7\xB6\xA8 OK");
  CString f;
  // Format with a resource ID loads that string as the format before substituting 3.
  f.Format(IDS_FORMAT, 3);
  EXPECT_STREQ(f,
               "\x87\x5C"
               "3\xBC\xFE");  // 嘰3件
  // An unknown ID makes LoadString fail and leaves the string empty.
  EXPECT_FALSE(s.LoadString(4321));
  EXPECT_TRUE(s.IsEmpty());
  char buf[4];
  // A 4-byte buffer has room for three bytes plus the terminator, yet only the two bytes of the
  // first character are copied.
  EXPECT_EQ(AfxLoadString(IDS_GBK_OK, buf, sizeof(buf)), 2);  // never half a character
  EXPECT_STREQ(buf, "\xC8\xB7");
  // A MAKEINTRESOURCE pointer passed to the CString constructor loads the string resource rather
  // than copying text.
  CString byId(MAKEINTRESOURCEA(IDS_GBK_OK));
  EXPECT_STREQ(byId, "\xC8\xB7\xB6\xA8 OK");
}

// Returns "<no key>" or "<no value>" on failure. A DWORD becomes decimal text; any other type
// comes back as raw bytes, at most 255, kept terminated by the zeroed buffer and the size one
// short of it.
std::string ReadRegString(const char* key, const char* value) {
  char buf[256] = {0};
  DWORD cb = sizeof(buf) - 1, type = 0;
  HKEY h;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return "<no key>";
  LONG r = RegQueryValueExA(h, value, nullptr, &type, (LPBYTE)buf, &cb);
  RegCloseKey(h);
  if (r != ERROR_SUCCESS) return "<no value>";
  if (type == REG_DWORD) return std::to_string(*(DWORD*)buf);
  return buf;
}

TEST(ProfileTest, ValuesLandUnderTheRegistryKey) {
  // After this, profile values land under HKCU\Software\<key>\<profile name>\<section>, and the
  // profile name stays the app name.
  theApp.SetRegistryKey("Orvane\\AfxTest");
  ASSERT_STREQ(theApp.m_pszProfileName, "AfxDialogTest");
  EXPECT_TRUE(theApp.WriteProfileInt("Settings", "Sound", 3));
  EXPECT_TRUE(theApp.WriteProfileString("Settings", "Name", "\xC8\xB7\xB6\xA8"));
  // An empty section writes straight under the app's own key.
  EXPECT_TRUE(theApp.WriteProfileString("", "Path", "C:\\game"));
  EXPECT_EQ(ReadRegString("Software\\Orvane\\AfxTest\\AfxDialogTest\\Settings", "Sound"), "3");
  EXPECT_EQ(ReadRegString("Software\\Orvane\\AfxTest\\AfxDialogTest\\Settings", "Name"), "\xC8\xB7\xB6\xA8");
  EXPECT_EQ(ReadRegString("Software\\Orvane\\AfxTest\\AfxDialogTest", "Path"), "C:\\game");
  EXPECT_EQ(theApp.GetProfileInt("Settings", "Sound", 9), 3u);
  EXPECT_EQ(theApp.GetProfileInt("Settings", "Missing", 9), 9u);
  EXPECT_STREQ(theApp.GetProfileString("Settings", "Name"), "\xC8\xB7\xB6\xA8");
  // Sound is stored as a DWORD, so a string read of it falls back to the default.
  EXPECT_STREQ(theApp.GetProfileString("Settings", "Sound", "dflt"), "dflt");  // wrong type: default

  // The program points the profile name elsewhere for a call, then back.
  LPCSTR pszOld = theApp.m_pszProfileName;
  // The registry path is built from m_pszProfileName at call time, so this one write goes under
  // Share.
  theApp.m_pszProfileName = "Share";
  EXPECT_TRUE(theApp.WriteProfileString("", "Path", "D:\\share"));
  theApp.m_pszProfileName = pszOld;
  EXPECT_EQ(ReadRegString("Software\\Orvane\\AfxTest\\Share", "Path"), "D:\\share");
  EXPECT_STREQ(theApp.GetProfileString("", "Path"), "C:\\game");

  BYTE data[3] = {1, 0, 2};
  EXPECT_TRUE(theApp.WriteProfileBinary("Settings", "Blob", data, 3));
  LPBYTE p = nullptr;
  UINT n = 0;
  // The data is returned in a buffer allocated with new[], which the caller frees with delete[].
  EXPECT_TRUE(theApp.GetProfileBinary("Settings", "Blob", &p, &n));
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(p[2], 2);
  delete[] p;
  // A null value deletes the entry.
  EXPECT_TRUE(theApp.WriteProfileString("Settings", "Name", nullptr));
  EXPECT_EQ(ReadRegString("Software\\Orvane\\AfxTest\\AfxDialogTest\\Settings", "Name"), "<no value>");
  // The whole test key is removed so a later run starts without these values.
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvane\\AfxTest");
}

}  // namespace
