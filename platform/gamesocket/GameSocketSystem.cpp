// The system half of CGameSocket: the login, the messages the client sends, and the system
// messages OnMessage handles itself. Every body is read through the bounded parsers of sysmsg.

#include <cstring>

#include "GameSocket.h"
#include "LaunchRecord.h"
#include "LobbyLinks.h"
#include "OutsideLibrary.h"
#include "SystemMessages.h"
#include "SystemTexts.h"
#include "OpenWebAddress.h"
#include "WebUrl.h"

namespace {
// Registry key under HKEY_CURRENT_USER that ReadIdleSecond reads; it is opened read-only and
// closed again on each call.
const char kShareKey[] = "Software\\Orvane\\Game\\Share";

// The header id and status of a received frame, plus where its body starts and how many bytes it
// has; body points into the frame, so a view is only usable while that frame is alive.
struct BodyView {
  uint32_t id, status;
  const BYTE* body;
  size_t length;
};
// The header is always decoded in its long form, but the body offset comes from HeaderSizeForId,
// so ids whose header size differs still get their body found at the right place.
BodyView View(const BYTE* frame) {
  netcore::NET_MSG_HEADER h;
  netcore::DecodeHeader(frame, netcore::NET_LONG_HEADER, &h);
  return {h.id, h.status, frame + netcore::HeaderSizeForId(h.id), h.length};
}

// A style from the server whose button set is none of the defined ones is shown with OK.
UINT SafeStyle(uint32_t style) {
  // The top bit is cleared. A button set above MB_CANCELTRYCONTINUE (6) has its button bits
  // zeroed, which means MB_OK, while the icon, default-button and modality bits are kept; e.g.
  // 0x40007 has set 7, so it becomes 0x40000.
  UINT s = UINT(style & 0x7FFFFFFF);
  if ((s & MB_TYPEMASK) > MB_CANCELTRYCONTINUE) s &= ~UINT(MB_TYPEMASK);
  return s;
}

// Notifications off while a box runs its loop, so that no handler runs inside it.
struct Suspended {
  // RAII guard: notifications resume on every way out of the scope, and guards that overlap nest,
  // since each one resumes only what it suspended.
  CGameSocket& s;
  explicit Suspended(CGameSocket& sock) : s(sock) { s.SuspendNotifications(); }
  ~Suspended() { s.ResumeNotifications(); }
};
}  // namespace

// Falls back to the executable's module when MFC has no resource handle yet. Returns an empty
// string for an unknown id; LoadStringA cuts texts longer than 1023 characters.
std::string CGameSocket::LoadText(UINT nStringId) {
  char text[1024] = "";
  HINSTANCE res = AfxGetResourceHandle();
  if (!::LoadStringA(res ? res : ::GetModuleHandleA(nullptr), nStringId, text, sizeof text)) return std::string();
  return text;
}

// The name is spliced in as plain text, so a '%' inside it is never read as a conversion. E.g. "%s
// left." with "Bo" gives "Bo left."; a null name gives " left."; a text with no "%s" comes back
// unchanged.
std::string CGameSocket::FormatText(UINT nStringId, const char* name) const {
  std::string fmt = LoadText(nStringId);
  std::string out;
  // Only the first "%s" takes the name: the resource texts carry no other conversion.
  size_t at = fmt.find("%s");
  if (at == std::string::npos) return fmt;
  out = fmt.substr(0, at) + (name ? name : "") + fmt.substr(at + 2);
  return out;
}

// Null when MFC has no main window or that window has no handle yet.
HWND CGameSocket::MainWindow() const {
  CWnd* w = AfxGetMainWnd();
  return w ? w->GetSafeHwnd() : nullptr;
}

// Each child of the main window gets WM_CANCELMODE, which ends captures, menus and drags. The
// messages are posted, not sent, so they are handled once the box's own loop pumps messages.
void CGameSocket::CancelChildModes() {
  HWND main = MainWindow();
  if (!main) return;
  for (HWND c = ::GetWindow(main, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) ::PostMessageA(c, WM_CANCELMODE, 0, 0);
}

// ShowIdBox, after ending any mouse or menu mode in the table's child windows first.
int CGameSocket::ShowIdBoxModal(UINT nStringId, UINT nStyle, int nCountdown) {
  CancelChildModes();
  return ShowIdBox(nStringId, nStyle, nCountdown);
}

namespace {
// Notes the first dialog window a box call creates: the box itself, created before its loop
// runs anything else. Boxes nest in call order, so one saved target per level is enough.
HWND* g_pBoxWindow = nullptr;
// The hook installed by the innermost BoxWindowNote; NoteBoxWindow passes it to CallNextHookEx.
HHOOK g_hBoxHook = nullptr;

// Writes the handle only while the current target is still null, so later dialogs or controls that
// the box creates do not replace the box. Every call, noted or not, is handed down the hook chain.
LRESULT CALLBACK NoteBoxWindow(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_pBoxWindow && !*g_pBoxWindow) {
    HWND h = reinterpret_cast<HWND>(wParam);
    const CBT_CREATEWNDA* cw = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
    char cls[16] = "";
    ::GetClassNameA(h, cls, sizeof cls);
    if (cw && cw->lpcs && !(cw->lpcs->style & WS_CHILD) && strcmp(cls, "#32770") == 0) *g_pBoxWindow = h;
  }
  return ::CallNextHookEx(g_hBoxHook, code, wParam, lParam);
}

// Installs a CBT hook on this thread for one box call and aims it at a slot. The previous hook and
// target are saved, so after an inner box ends the outer note is active again. If the hook cannot
// be installed, the globals stay as they were and the slot's handle stays null.
struct BoxWindowNote {
  HWND* savedTarget;
  HHOOK savedHook;
  HHOOK hook;
  explicit BoxWindowNote(HWND* into) : savedTarget(g_pBoxWindow), savedHook(g_hBoxHook) {
    hook = ::SetWindowsHookExA(WH_CBT, NoteBoxWindow, nullptr, ::GetCurrentThreadId());
    if (hook) {
      g_hBoxHook = hook;
      g_pBoxWindow = into;
    }
  }
  // Undo only what the constructor installed; a failed install left the globals untouched.
  ~BoxWindowNote() {
    if (!hook) return;
    ::UnhookWindowsHookEx(hook);
    g_hBoxHook = savedHook;
    g_pBoxWindow = savedTarget;
  }
};

// Ends a box as its countdown would: with its default button (OK without one).
void CloseBoxAsTimedOut(HWND box) {
  // The box may already have ended between being noted and being closed.
  if (!::IsWindow(box)) return;
  // DM_GETDEFID puts DC_HASDEFID in the high word when there is a default button, and that
  // button's id in the low word. Posting the click lets the box's own loop end it normally.
  LRESULT def = ::SendMessageA(box, DM_GETDEFID, 0, 0);
  WORD button = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : WORD(IDOK);
  ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}
}  // namespace

// One slot per kind. The first call runs the box loop. A call that arrives while that box is open
// (through message pumping inside its loop) only stores the new text, closes the open box and
// returns 0. The outer call then sees pending and opens the newest text, so the result returned is
// that of the last box shown.
int CGameSocket::ShowReplacingTextBox(BoxKind kind, LPCSTR lpszText, UINT nStyle, int nCountdown) {
  BoxSlot& slot = m_boxSlots[kind];
  slot.text = lpszText ? lpszText : "";
  slot.style = nStyle;
  slot.countdown = nCountdown;
  slot.pending = true;
  if (slot.open) {
    // Arrived inside the open box's loop: never open a second one here.
    if (slot.hwnd && !slot.closing) {
      slot.closing = true;
      CloseBoxAsTimedOut(slot.hwnd);
    }
    return 0;
  }
  slot.open = true;
  int result = 0;
  // Repeats while a nested call has left newer text pending during the last box.
  while (slot.pending) {
    slot.pending = false;
    slot.closing = false;
    slot.hwnd = nullptr;
    // Copied because a nested call may overwrite slot.text while the box is still using the
    // pointer to it.
    const std::string text = slot.text;
    // Declared inside the loop, so the hook is removed after each box and set fresh for the next.
    BoxWindowNote note(&slot.hwnd);
    result = ShowTextBox(text.c_str(), slot.style, slot.countdown);
  }
  // Cleared so that the next call, outside any box, opens a box again instead of only storing its
  // text.
  slot.open = false;
  slot.hwnd = nullptr;
  return result;
}

// Does nothing when no sink is registered or the text is null.
void CGameSocket::AddSystemText(LPCSTR lpszText) {
  if (m_pfnSysText && lpszText) m_pfnSysText(lpszText, m_pSysTextContext);
}

void CGameSocket::RegisterMPID() { ::RegisterMPID(m_nMPIDRegistered); }

void CGameSocket::SetOwnName(LPCSTR lpszName) {
  // Keeps at most the first 19 characters; null clears the name.
  m_strOwnName = lpszName ? std::string(lpszName).substr(0, 19) : std::string();
}

BOOL CGameSocket::OpenUrl(const std::string& url) {
  // With a custom opener, only addresses that IsWebUrl accepts are passed on; any other address
  // yields FALSE without calling it.
  if (m_pfnOpenUrl) return weburl::IsWebUrl(url) && m_pfnOpenUrl(url.c_str());
  return weburl::OpenWebAddress(url);
}

// ---- sent by the client ----

BOOL CGameSocket::Login(const GAME_LAUNCH_REC& rec, LOGIN_RESULT* pResult) {
  // The launch record's name is used only when no own name was set earlier.
  if (m_strOwnName.empty()) SetOwnName(rec.szUserName);
  HCURSOR old = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  // Progress ids go out only when progress boxes are on and a callback exists; each path sends 0
  // after its last step.
  auto progress = [this](UINT id) {
    if (m_bShowProgressBoxes && m_pfnProgress) m_pfnProgress(id);
  };
  progress(29908);
  char host[41] = "";
  memcpy(host, rec.szServerHost, sizeof rec.szServerHost);
  // On a failed connect the cursor is restored and no login body is built.
  if (!Connect(host, rec.wServerPort, TRUE)) {
    progress(0);
    ::SetCursor(old);
    return FALSE;
  }
  progress(29913);
  progress(0);
  // Reads at most cap bytes and stops at the first NUL, so fixed-width record fields that fill
  // their whole width stay bounded.
  auto field = [](const char* p, size_t cap) { return std::string(p, strnlen(p, cap)); };
  sysmsg::Bytes body = sysmsg::BuildLoginBody(field(rec.szUserName, 20), field(rec.szLoginKey, 40),
                                              field(rec.szRoomTitle, 40), rec.wLoginWord, uint16_t(rec.nSeat));
  BYTE* reply = nullptr;
  int sent = SendMsg(sysmsg::MSG_LOGIN, body.data(), body.size(), &reply);
  // Called before the reply is checked, so notifications remain suspended on the failure paths
  // below as well.
  SuspendNotifications();  // the caller resumes once the table is set up
  ::SetCursor(old);
  // No reply: FALSE with no Close and no box; login status and the negative flag keep their old
  // values.
  if (!sent || !reply) return FALSE;
  BodyView v = View(reply);
  sysmsg::LoginReply r = sysmsg::ParseLoginReply(v.status, v.body, v.length);
  m_nLoginStatus = r.status;
  m_bLoginNegative = r.negative;
  BOOL ok = FALSE;
  if (r.outcome == sysmsg::LoginReply::Accepted && r.complete) {
    if (pResult) {
      pResult->nPlayerCount = r.playerCount;
      pResult->wChatValue = r.chatValue;
      // Entries are 48 bytes each, starting 4 bytes into the body; e.g. three players copy body
      // bytes 4 to 147.
      pResult->players.assign(v.body + 4, v.body + 4 + 48 * r.players.size());
      int clientCp = GetClientCodePage();
      for (size_t i = 0; i < r.players.size(); ++i) {
        uint8_t* entry = pResult->players.data() + 48 * i;
        uint16_t cp = r.players[i].codePage;
        // Converted only when a converter is bound and the entry names a code page that is nonzero
        // and not the client's.
        if (IsCodePageConverterBound() && cp != 0 && cp != clientCp) {
          // Written back bounded to its field and cut on a character boundary.
          char nick[21] = "";
          // The nickname field is 20 bytes at offset 24. The 21-byte copy keeps the source
          // terminated even when the field is full, and the result is written back into the same
          // field.
          memcpy(nick, entry + 24, 20);
          ConvertCodePageToField(nick, reinterpret_cast<char*>(entry + 24), 20, cp, clientCp);
        }
        // The first word keeps the seat alone.
        entry[2] = 0;
        entry[3] = 0;
      }
      pResult->options = r.options;
      pResult->watch = r.watch;
    }
    ok = TRUE;
  } else {
    // Read before Close, the same order OnQuitNotice and OnFatal keep.
    BOOL interactive = IsInteractive();
    Close();
    // A reply that breaks its own counts is no usable table: the same as unavailable.
    if (interactive) ShowIdBox(r.outcome == sysmsg::LoginReply::IllegalUser ? 29915 : 29914, MB_ICONHAND, 0);
  }
  // Freed on both paths; everything kept from it was copied into pResult before this point.
  FreeFrame(reply);
  return ok;
}

// -1 means not connected, apart from whatever SendMsg returns.
int CGameSocket::SendKeepAlive() {
  if (!IsConnected()) return -1;
  return SendMsg(sysmsg::MSG_KEEPALIVE, nullptr, 0);
}

void CGameSocket::QuitAndClose() {
  if (IsConnected()) {
    // The quit goes out before the socket is drained and closed; Close runs in either case to
    // finish the remaining state.
    SendMsg(sysmsg::MSG_QUIT, nullptr, 0);
    CloseHandleNow();
  }
  Close();
}

void CGameSocket::QuitForcedAndClose() {
  if (IsConnected()) {
    SendMsg(sysmsg::MSG_QUIT_FORCED, nullptr, 0);
    CloseHandleNow();
  }
  Close();
}

BOOL CGameSocket::SendClientStart() { return SendMsg(sysmsg::MSG_CLIENT_START, nullptr, 0); }

// Sends the request and handles its reply at once; without a connection nothing happens and no
// result is shown.
void CGameSocket::RequestTrustExit() {
  if (!IsConnected()) return;
  sysmsg::Bytes body = sysmsg::BuildTrustExitBody(m_strOwnName);
  BYTE* reply = nullptr;
  if (SendMsg(sysmsg::MSG_TRUST_EXIT, body.data(), body.size(), &reply) && reply) {
    BodyView v = View(reply);
    OnTrustExitResult(reply, v.status, v.body, v.length);
    FreeFrame(reply);
    return;
  }
  // No answer: the refusal is made up here, so the player still learns the outcome.
  std::vector<uint8_t> made = netcore::BuildFrame(sysmsg::MSG_TRUST_EXIT_RESULT, body.data(), body.size(), 0);
  BodyView v = View(made.data());
  OnTrustExitResult(made.data(), 0, v.body, v.length);
}

// Written directly with Send, without waiting for a reply; TRUE only when the whole frame went out
// in one call.
BOOL CGameSocket::SendOptionFlags(int nType, DWORD dwValue) {
  sysmsg::Bytes body = sysmsg::BuildOptionFlagsBody(nType, dwValue);
  std::vector<uint8_t> f = netcore::BuildFrame(sysmsg::MSG_OPTION_FLAGS, body.data(), body.size());
  return Send(f.data(), int(f.size())) == int(f.size());
}

void CGameSocket::CloseHandleNow() {
  // Sockets older than 2.0, or a tunnel in use, only wait two seconds; the socket stays attached
  // for Close.
  if (s_wHighVersion < 0x0200 || m_bTunnelInUse) {
    ::Sleep(2000);
    return;
  }
  // Async events are stopped and the handle detached, so the later Close finds no socket to close
  // again.
  AsyncSelect(0);
  SOCKET s = Detach();
  if (s == INVALID_SOCKET) return;
  // Back to blocking mode; recv is only called when FIONREAD reports bytes waiting, so it does not
  // block.
  u_long blocking = 0;
  ::ioctlsocket(s, FIONBIO, &blocking);
  // Frames that came and were never read would make the close a reset, which a server may
  // act on before it reads the quit just sent: they are read and dropped first.
  char unread[4096];
  u_long waiting = 0;
  // At most 64 reads of up to 4096 bytes each, so the drain ends after 256 KiB even if data keeps
  // arriving.
  for (int i = 0; i < 64 && ::ioctlsocket(s, FIONREAD, &waiting) == 0 && waiting > 0; ++i)
    if (::recv(s, unread, sizeof unread, 0) <= 0) break;
  ::closesocket(s);  // the linger option lets the queued bytes go out
}

// 120 is returned when the key cannot be opened, and also when the value is missing, is not a
// DWORD or has the wrong size; a stored 0 is returned as it is.
DWORD CGameSocket::ReadIdleSecond() {
  HKEY key;
  DWORD v = 120;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kShareKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 120;
  DWORD type = 0, read = 0, size = sizeof read;
  if (::RegQueryValueExA(key, "IdleSecond", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) == ERROR_SUCCESS &&
      type == REG_DWORD && size == sizeof read)
    v = read;
  ::RegCloseKey(key);
  return v;
}

// ---- handled here ----

int CGameSocket::OnMessage(BYTE* pFrame) {
  // Returns 1 for messages handled here. Returns 0 for unknown ids, and also after a quit notice,
  // a fatal message, or a tip while tips are off.
  BodyView v = View(pFrame);
  switch (v.id) {
    case sysmsg::MSG_WIRE_CODE:
      // The receive transform applies from the next byte: assembly never read past this frame.
      m_session.ApplyWireCode(v.body, v.length);
      return 1;
    case sysmsg::MSG_REGISTER_MPID:
      RegisterMPID();
      return 1;
    case sysmsg::MSG_NOTICE_BOX:
      OnNoticeBox(v.body, v.length);
      return 1;
    case sysmsg::MSG_USER_CUT:
    case sysmsg::MSG_USER_BACK: {
      // The name is parsed here only for the system line; the handler reads it again from the
      // whole frame.
      auto name = sysmsg::ParseName(v.body, v.length);
      if (!name) return 1;
      char line[256];
      snprintf(line, sizeof line, v.id == sysmsg::MSG_USER_CUT ? sysmsg::kLineUserCut : sysmsg::kLineUserBack,
               name->c_str());
      AddSystemText(line);
      if (v.id == sysmsg::MSG_USER_CUT)
        OnUserCut(pFrame);
      else
        OnUserBack(pFrame);
      return 1;
    }
    case sysmsg::MSG_SET_STATE557:
      // A body shorter than 4 bytes leaves the state unchanged.
      if (v.length >= 4) m_nStateEnded = int(netcore::ReadU32(v.body));
      return 1;
    case sysmsg::MSG_SERVER_DIALOG:
      OnServerDialog(v.body, v.length);
      return 1;
    case sysmsg::MSG_GET_LOCAL_PORT:
      OnLocalPortAsked();
      return 1;
    case sysmsg::MSG_TEXT_BOX:
      OnTextBox(v.body, v.length);
      return 1;
    case sysmsg::MSG_OWN_INFO: {
      auto name = sysmsg::OwnInfoName(v.body, v.length);
      // Stored only when the info carries the own player's name.
      if (name && sysmsg::SameName(*name, m_strOwnName)) memcpy(m_ownInfo, v.body, sizeof m_ownInfo);
      return 1;
    }
    case sysmsg::MSG_TIP_WINDOW: {
      if (!m_bTipsEnabled) return 0;
      auto tip = sysmsg::ParseTipWindow(v.body, v.length);
      // Shown only with a non-empty url; a tip that fails to parse is still reported as handled.
      if (tip && !tip->url.empty()) {
        Suspended s(*this);
        ShowTipWindow(pFrame);
      }
      return 1;
    }
    case sysmsg::MSG_QUIT_NOTICE:
      OnQuitNotice(v.body, v.length);
      return 0;
    case sysmsg::MSG_KICKED:
      OnKicked();
      return 1;
    case sysmsg::MSG_TRUST_EXIT_RESULT:
      OnTrustExitResult(pFrame, v.status, v.body, v.length);
      return 1;
    case sysmsg::MSG_TRUSTEESHIP_RESULT:
      OnTrusteeshipResult(pFrame, v.status, v.body, v.length);
      return 1;
    case sysmsg::MSG_STATE540:
      // The flags travel in the header's status field; the body is not read.
      m_dwOptionFlags = v.status;
      return 1;
    case sysmsg::MSG_WEALTH_RESULT:
      OnWealthResult(v.status, v.body, v.length);
      return 1;
    case sysmsg::MSG_FATAL:
      OnFatal(v.status, v.body, v.length);
      return 0;
    default:
      return 0;
  }
}

void CGameSocket::OnNoticeBox(const BYTE* pBody, size_t nLength) {
  auto n = sysmsg::ParseNoticeBox(pBody, nLength);
  if (!n) return;
  bool shown = false;
  int result = 0;
  // -1 shows no box. A positive id reads key "<id>" from the "Text" section of the language file;
  // e.g. 12 reads key "12". Any other id uses the text sent, converted when needed.
  if (n->textId != -1) {
    std::string text = n->text;
    if (n->textId > 0) {
      char path[MAX_PATH] = "", key[16];
      DWORD len = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
      // When the module path cannot be read in full, no file is tried and the text stays empty.
      std::string ini = (len > 0 && len < MAX_PATH) ? netcore::LangRscCandidate(path) : std::string();
      snprintf(key, sizeof key, "%d", int(n->textId));
      char value[1024] = "";
      if (!ini.empty()) ::GetPrivateProfileStringA("Text", key, "", value, sizeof value, ini.c_str());
      text = value;
    } else if (IsCodePageConverterBound() && int(n->codePage) != GetClientCodePage() && !text.empty()) {
      // Four bytes of room per source byte plus four, zero-filled so the converted text is always
      // terminated.
      std::vector<char> out(text.size() * 4 + 4, 0);
      ConvertCodePageToField(text.c_str(), out.data(), out.size(), int(n->codePage), GetClientCodePage());
      text = out.data();
    }
    Suspended s(*this);
    result = ShowTextBox(text.c_str(), SafeStyle(n->style), 0);
    shown = true;
  }
  // Whether the url opens depends on the notice, on whether a box was shown and on the button
  // pressed.
  if (sysmsg::NoticeOpensUrl(*n, shown, result)) OpenUrl(n->url);
  if (n->closeFlag) Close();
  // The end state is set before OnServerEnd, which does anything further only while still
  // connected.
  if (n->endFlag) {
    m_nStateEnded = 1;
    m_nStateEndedByServer = 1;
    OnServerEnd(0);
  }
}

// The answer is sent after the box closes, with the button pressed; typed text is included only
// when input was asked for and an input-box callback exists.
void CGameSocket::OnServerDialog(const BYTE* pBody, size_t nLength) {
  auto d = sysmsg::ParseServerDialog(pBody, nLength);
  if (!d) return;  // no text: nothing shown, nothing answered
  std::string answer;
  bool asked = d->inputFlag != 0;
  int button;
  {
    Suspended s(*this);
    CancelChildModes();
    if (m_pfnInputBox) {
      button = m_pfnInputBox(d->text.c_str(), SafeStyle(d->style), int(d->countdown), asked ? &answer : nullptr);
    } else {
      button = ShowTextBox(d->text.c_str(), SafeStyle(d->style), int(d->countdown));
      asked = false;  // the plain box has no entry field
    }
  }
  sysmsg::Bytes body = sysmsg::BuildServerDialogReply(d->echo, uint32_t(button),
                                                      asked ? std::optional<std::string>(answer) : std::nullopt);
  std::vector<uint8_t> f = netcore::BuildFrame(sysmsg::MSG_SERVER_DIALOG_REPLY, body.data(), body.size(), 0);
  SendMsg(f.data());
}

// Reports this socket's own address and port, with the port turned to host order. Nothing is sent
// when there is no socket or getsockname fails.
void CGameSocket::OnLocalPortAsked() {
  sockaddr_in a = {};
  int len = sizeof a;
  if (m_hSocket == INVALID_SOCKET || ::getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&a), &len) != 0) return;
  uint8_t addr[4];
  memcpy(addr, &a.sin_addr, 4);
  sysmsg::Bytes body = sysmsg::BuildLocalPortReply(addr, ntohs(a.sin_port));
  std::vector<uint8_t> f = netcore::BuildFrame(sysmsg::MSG_LOCAL_PORT_REPLY, body.data(), body.size(), 0);
  SendMsg(f.data());
}

void CGameSocket::OnTextBox(const BYTE* pBody, size_t nLength) {
  auto t = sysmsg::ParseTextBox(pBody, nLength);
  if (!t) return;
  Suspended s(*this);
  // A nonzero string id shows that resource text and ends child-window modes first; otherwise the
  // server's text is shown.
  if (t->stringId != 0) {
    ShowIdBoxModal(UINT(t->stringId), SafeStyle(t->style), int(t->countdown));
  } else {
    ShowTextBox(t->text.c_str(), SafeStyle(t->style), int(t->countdown));
  }
}

// Resource 29929 with the name, style 0 (plain OK), and a five-second countdown; returns 0 when
// the body holds no name.
int CGameSocket::OnUserCut(BYTE* pFrame) {
  BodyView v = View(pFrame);
  auto name = sysmsg::ParseName(v.body, v.length);
  if (!name) return 0;
  Suspended s(*this);
  ShowTextBox(FormatText(29929, name->c_str()).c_str(), 0, 5);
  return 1;
}

// Same as OnUserCut with resource 29930.
int CGameSocket::OnUserBack(BYTE* pFrame) {
  BodyView v = View(pFrame);
  auto name = sysmsg::ParseName(v.body, v.length);
  if (!name) return 0;
  Suspended s(*this);
  ShowTextBox(FormatText(29930, name->c_str()).c_str(), 0, 5);
  return 1;
}

void CGameSocket::OnQuitNotice(const BYTE* pBody, size_t nLength) {
  std::string name = sysmsg::ParseName(pBody, nLength).value_or(std::string());
  BOOL interactive = IsInteractive();
  Close();
  // Set after Close and before OnClose.
  m_nCloseReason = 5;
  if (interactive) ShowTextBox(FormatText(29919, name.c_str()).c_str(), MB_ICONHAND, 0);
  OnClose(netcore::NETERR_SELF_CLOSED);
}

void CGameSocket::OnFatal(uint32_t nCode, const BYTE* pBody, size_t nLength) {
  std::string name = sysmsg::ParseName(pBody, nLength).value_or(std::string());
  // MapFatal picks the close reason, the string id and whether that text takes the name.
  sysmsg::FatalOutcome o = sysmsg::MapFatal(nCode, name, m_strOwnName);
  m_nCloseReason = o.closeReason;
  BOOL interactive = IsInteractive();
  Close();
  if (interactive) {
    if (o.withName)
      ShowTextBox(FormatText(UINT(o.stringId), name.c_str()).c_str(), MB_ICONHAND, 0);
    else
      ShowIdBox(UINT(o.stringId), MB_ICONHAND, 0);
  }
  OnClose(netcore::NETERR_SELF_CLOSED);
}

// The main window is closed with SendMessage, so this returns only after WM_CLOSE has been
// handled.
void CGameSocket::OnKicked() {
  m_nStateEnded = 1;
  m_nStateEndedByServer = 1;
  if (IsInteractive()) ShowIdBox(29934, MB_ICONINFORMATION, 0);
  if (HWND main = MainWindow()) ::SendMessageA(main, WM_CLOSE, 0, 0);
}

void CGameSocket::OnServerEnd(int) {
  if (!IsConnected()) return;
  m_nCloseReason = 6;
  OnClose(netcore::NETERR_SELF_CLOSED);
}

// For a status other than 1, the box is shown before OnTrusteeship with notifications off. For
// status 1, a system line or a replacing box follows after they resume: Box texts take the limit,
// TextBox texts take times and limit.
void CGameSocket::OnTrusteeshipResult(BYTE* pFrame, uint32_t nStatus, const BYTE* pBody, size_t nLength) {
  auto r = sysmsg::ParseTrusteeshipResult(pBody, nLength);
  if (!r) return;
  bool own = sysmsg::SameName(r->name, m_strOwnName);
  sysmsg::Notice n = sysmsg::TrusteeshipNotice(nStatus, *r, own);
  {
    Suspended s(*this);
    if (nStatus != 1) {
      if (n.kind == sysmsg::Notice::Box)
        ShowIdBox(UINT(n.stringId), n.style, n.countdown);
      else {
        char text[512];
        snprintf(text, sizeof text, LoadText(UINT(n.stringId)).c_str(), r->limit());
        ShowTextBox(text, n.style, n.countdown);
      }
    }
    OnTrusteeship(pFrame);
  }
  if (nStatus != 1) return;
  if (n.kind == sysmsg::Notice::SystemLine) {
    char line[256];
    snprintf(line, sizeof line, n.line, r->name.c_str());
    AddSystemText(line);
  } else if (n.kind == sysmsg::Notice::TextBox) {
    HWND main = MainWindow();
    // Such a notice is dropped when the main window is missing or hidden.
    if (n.onlyWhenVisible && !(main && ::IsWindowVisible(main))) return;
    char text[512];
    snprintf(text, sizeof text, LoadText(UINT(n.stringId)).c_str(), r->times(), r->limit());
    // Shown with notifications on: the server plays the seat meanwhile and the table must
    // follow it while the box waits for its OK. The next hand's notice takes its place.
    ShowReplacingTextBox(BOX_OWN_TRUSTEESHIP, text, n.style, n.countdown);
  }
}

// Another player's exit gives a system line and OnUserTrustExit. The own exit with status 1 closes
// the socket and the main window; any other status shows 29944 for five seconds.
void CGameSocket::OnTrustExitResult(BYTE* pFrame, uint32_t nStatus, const BYTE* pBody, size_t nLength) {
  std::string name = sysmsg::ParseName(pBody, nLength).value_or(std::string());
  Suspended s(*this);
  if (!sysmsg::SameName(name, m_strOwnName)) {
    char line[256];
    snprintf(line, sizeof line, sysmsg::kLineTrustExit, name.c_str());
    AddSystemText(line);
    OnUserTrustExit(pFrame);
  } else if (nStatus == 1) {
    m_bTrustExitDone = TRUE;
    Close();
    if (HWND main = MainWindow()) ::SendMessageA(main, WM_CLOSE, 0, 0);
  } else {
    ShowIdBox(29944, 0, 5);
  }
}

// Rows are parsed even when nothing is shown. No box appears unless the status is 1 and the main
// window exists and is visible; each row's line is cut to 63 characters.
void CGameSocket::OnWealthResult(uint32_t nStatus, const BYTE* pBody, size_t nLength) {
  std::vector<sysmsg::WealthRow> rows = sysmsg::ParseWealthRows(pBody, nLength);
  HWND main = MainWindow();
  if (nStatus != 1 || !main || !::IsWindowVisible(main)) return;
  std::string text = LoadText(29945);
  for (const auto& r : rows) {
    char line[64];
    snprintf(line, sizeof line, sysmsg::kWealthLine, r.name.c_str(), int(r.shown));
    text += line;  // grows as the rows need
  }
  Suspended s(*this);
  ShowTextBox(text.c_str(), MB_ICONINFORMATION, 30);
}
