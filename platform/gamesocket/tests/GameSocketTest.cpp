// The game socket under Wine against the native peers on 127.0.0.1: direct connects, every
// proxy path and its failure codes, reply waits, compression, the stream transforms.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameSocket.h"
#include "PeerPorts.h"
#include "WinProbe.h"
#include "ProxyTunnel.h"

namespace {

// Boxes go through the hooks: recorded, answered from a script.
struct Boxes {
  // Each shown box adds one entry here: its resource string id, or 0 when it was shown from a
  // plain text through TextBox.
  std::vector<UINT> ids;
  // The MB_ style of each box, in the same order as ids, so styles[i] belongs to ids[i].
  std::vector<UINT> styles;
  std::vector<int> answers;  // answers in order; IDNO once they run out
  // Takes answers from the front, so the first box gets answers[0], the second answers[1], and so
  // on.
  int Answer() {
    if (answers.empty()) return IDNO;
    int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
};
// Points at the running test's Boxes between SetUp and TearDown. When it is null, the hooks record
// nothing and answer IDNO.
Boxes* g_boxes = nullptr;

// Hook for boxes shown by resource string id. The third argument is not used.
int IdBox(UINT id, UINT style, int) {
  if (!g_boxes) return IDNO;
  g_boxes->ids.push_back(id);
  g_boxes->styles.push_back(style);
  return g_boxes->Answer();
}
// Records 0 as the id, so ids.size() counts every box whichever hook showed it.
int TextBox(LPCSTR, UINT style, int) {
  if (!g_boxes) return IDNO;
  g_boxes->ids.push_back(0);
  g_boxes->styles.push_back(style);
  return g_boxes->Answer();
}

// Installs both box hooks in its constructor, so no real modal box appears. It also keeps a copy
// of every frame that reaches OnMessage and every close code.
class TestSocket : public CGameSocket {
 public:
  TestSocket() { SetBoxHooks(TextBox, IdBox); }
  // The base handler runs for every frame. Only a frame it accepts that is also MSG_WIRE_CODE
  // takes the first branch, copied as 8 header bytes plus the length read at offset 4, and returns
  // 1.
  int OnMessage(BYTE* pFrame) override {
    if (CGameSocket::OnMessage(pFrame) && netcore::ReadU32(pFrame) == netcore::MSG_WIRE_CODE) {
      messages.emplace_back(pFrame, pFrame + 8 + netcore::ReadU32(pFrame + 4));
      return 1;
    }
    // Every other frame is measured from its decoded header: the header size for its id plus
    // h.length. It is recorded, and 0 is returned even when the base handler accepted it.
    netcore::NET_MSG_HEADER h;
    netcore::DecodeHeader(pFrame, 12, &h);
    size_t head = netcore::HeaderSizeForId(h.id);
    messages.emplace_back(pFrame, pFrame + head + h.length);
    return 0;
  }
  // The code is recorded before the base close runs, so closes.back() holds the latest reason,
  // such as 10060 or NETERR_BAD_FRAME.
  void OnClose(int nErrorCode) override {
    closes.push_back(nErrorCode);
    CGameSocket::OnClose(nErrorCode);
  }
  std::vector<std::vector<uint8_t>> messages;
  std::vector<int> closes;
};

// The registry key that SetProxy and SetTunnel fill. The fixture deletes it before and after each
// test, so a test without proxy settings connects directly.
const char kProxyKey[] = "Software\\Orvane\\Game\\Share\\Proxy";

// Deletes the key first, so values from an earlier case cannot linger. DWORDs are written as 4
// bytes, and strings with their terminating NUL (size + 1).
void SetProxy(std::map<std::string, DWORD> dwords, std::map<std::string, std::string> strings) {
  ::RegDeleteKeyA(HKEY_CURRENT_USER, kProxyKey);
  HKEY key;
  // A failing ASSERT here returns from SetProxy only, not from the calling test.
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kProxyKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (auto& d : dwords) ::RegSetValueExA(key, d.first.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&d.second), 4);
  for (auto& s : strings)
    ::RegSetValueExA(key, s.first.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(s.second.c_str()),
                     DWORD(s.second.size() + 1));
  ::RegCloseKey(key);
}

// Always points at 127.0.0.1. Credentials are written only for a non-empty user. For example,
// SetSocks(5, p) leaves UserName and Password absent, which is what the no_credentials case relies
// on.
void SetSocks(int version, int port, const std::string& user = "", const std::string& pass = "") {
  std::map<std::string, std::string> s = {{"SocksServer", "127.0.0.1"}};
  if (!user.empty()) {
    s["UserName"] = user;
    s["Password"] = pass;
  }
  // For example, SetSocks(5, p, "player", "secret9") gives ProxyEnable=1, SocksPort=p,
  // SocksVersion=5 and the three strings.
  SetProxy({{"ProxyEnable", 1}, {"SocksPort", DWORD(port)}, {"SocksVersion", DWORD(version)}}, s);
}

// The header size depends on the frame's id, so the body starts at HeaderSizeForId(id) rather than
// at a fixed offset.
std::string Body(const std::vector<uint8_t>& f) {
  size_t head = netcore::HeaderSizeForId(netcore::ReadU32(f.data()));
  return std::string(f.begin() + head, f.end());
}

class GameSocketTest : public ::testing::Test {
 protected:
  // Each test gets a fresh Boxes that the hooks write into.
  void SetUp() override {
    g_boxes = &boxes;
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kProxyKey);
  }
  void TearDown() override {
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kProxyKey);
    g_boxes = nullptr;
  }
  // One echoed request through an open connection: the server's answer comes back intact.
  void ExpectEcho(TestSocket& s, uint32_t id, const std::string& text) {
    // The socket allocates the reply and returns it through this pointer. It must be released with
    // FreeFrame.
    BYTE* reply = nullptr;
    // SendMsg returns 1 only when the reply arrived. GetLastErrorCode explains any other result.
    ASSERT_EQ(s.SendMsg(id, text.data(), text.size(), &reply), 1) << "last error " << s.GetLastErrorCode();
    ASSERT_NE(reply, nullptr);
    // The answer carries the request id with the high bit set; for example, 600 comes back as
    // 0x80000258.
    EXPECT_EQ(netcore::ReadU32(reply), id | 0x80000000u);
    // The frame is the 12-byte header plus the body length stored at offset 4.
    std::vector<uint8_t> f(reply, reply + 12 + netcore::ReadU32(reply + 4));
    EXPECT_EQ(Body(f), text);
    CGameSocket::FreeFrame(reply);
  }
  Boxes boxes;
};

TEST_F(GameSocketTest, DirectConnectExchangesFrames) {
  NEED_PEERS();
  TestSocket s;
  ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), TRUE)) << s.GetLastErrorCode();
  // After a successful connect the state reads 2.
  EXPECT_EQ(s.GetConnectState(), 2);
  EXPECT_TRUE(s.IsConnected());
  EXPECT_FALSE(s.IsViaProxy());
  ExpectEcho(s, 600, "hello");
  ExpectEcho(s, 601, std::string(300, 'x'));
  // A connect and exchange that succeed show no box at all.
  EXPECT_TRUE(boxes.ids.empty());
}

TEST_F(GameSocketTest, HostNameIsResolved) {
  NEED_PEERS();
  TestSocket s;
  // Connects by name with the interactive flag off.
  ASSERT_TRUE(s.Connect("localhost", PeerPort("table"), FALSE)) << s.GetLastErrorCode();
  ExpectEcho(s, 602, "by name");
}

TEST_F(GameSocketTest, SendLimitIsExactly64K) {
  NEED_PEERS();
  TestSocket s;
  ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), TRUE));
  // 8 + 65528 = 65536 bytes go out; the echo comes back compressed and is inflated.
  std::string body(65536 - 8, 'a');
  // Cycles through 23 letters, 'a' to 'w', so the body is not one repeated byte.
  for (size_t i = 0; i < body.size(); ++i) body[i] = char('a' + i % 23);
  ExpectEcho(s, 603, body);
  EXPECT_TRUE(boxes.ids.empty());
  // One byte more: string 29674 as information and nothing sent.
  std::string over(65536 - 8 + 1, 'b');
  // The body is one byte over the limit: SendMsg returns 0 before anything is written.
  EXPECT_EQ(s.SendMsg(604, over.data(), over.size()), 0);
  ASSERT_EQ(boxes.ids.size(), 1u);
  EXPECT_EQ(boxes.ids[0], 29674u);
  EXPECT_EQ(boxes.styles[0], UINT(MB_ICONINFORMATION));
  // The refusal leaves the connection open. The echo that follows shows no partial frame put the
  // stream out of step.
  EXPECT_TRUE(s.IsConnected());
  ExpectEcho(s, 605, "still in step");
}

TEST_F(GameSocketTest, ArrivalOnlyReplyStillReachesOnMessage) {
  NEED_PEERS();
  TestSocket s;
  ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), TRUE));
  // With SENDMSG_ARRIVAL_ONLY there is no reply pointer. The reply is handed to OnMessage instead,
  // which TestSocket records.
  ASSERT_EQ(s.SendMsg(606, "abc", 3, SENDMSG_ARRIVAL_ONLY), 1);
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(netcore::ReadU32(s.messages[0].data()), 606u | 0x80000000u);
  EXPECT_EQ(Body(s.messages[0]), "abc");
}

TEST_F(GameSocketTest, SilentServerTimesOut) {
  NEED_PEERS();
  {
    // Not interactive: no question, 10060, and a wait that keeps its reply closes. (Connect's
    // own flag holds for the connect only.)
    TestSocket s;
    ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), FALSE));
    EXPECT_TRUE(s.IsInteractive());
    // This is turned off after Connect, since Connect's flag applies to the connect only
    // (IsInteractive reads true here).
    s.SetInteractive(FALSE);
    // One period. The interactive block below shows its size: two questions took at least 1900 ms.
    s.SetReplyTimeout(1);
    BYTE* reply = nullptr;
    // The timed-out wait returns 0, leaves reply null and closes the socket with 10060, the
    // Winsock timeout code.
    EXPECT_EQ(s.SendMsg(701, "q", 1, &reply), 0);
    EXPECT_EQ(reply, nullptr);
    EXPECT_FALSE(s.IsConnected());
    ASSERT_FALSE(s.closes.empty());
    EXPECT_EQ(s.closes.back(), 10060);
    EXPECT_TRUE(boxes.ids.empty());
  }
  {
    // Interactive: the question once per period; Yes waits on, No gives up without a box.
    TestSocket s;
    ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), TRUE));
    s.SetReplyTimeout(1);
    // Starts a fresh script. The first answer, IDYES, waits one more period; the second, IDNO,
    // gives up.
    boxes = Boxes();
    boxes.answers = {IDYES, IDNO};
    DWORD start = ::GetTickCount();
    EXPECT_EQ(s.SendMsg(701, "q", 1, SENDMSG_ARRIVAL_ONLY), 0);
    DWORD took = ::GetTickCount() - start;
    // Two periods of about a second each. The 100 ms margin allows for GetTickCount's resolution.
    EXPECT_GE(took, 1900u);
    ASSERT_EQ(boxes.ids.size(), 2u);
    EXPECT_EQ(boxes.ids[0], 29910u);
    EXPECT_EQ(boxes.styles[0], UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(s.GetLastErrorCode(), 10060);
    EXPECT_TRUE(s.IsAborted());
    EXPECT_TRUE(s.IsConnected());  // an arrival-only wait leaves the connection open
    // The socket also leaves a code in Winsock's last-error slot, separate from GetLastErrorCode's
    // 10060.
    EXPECT_EQ(::WSAGetLastError(), 10203);
  }
}

// A WM_QUIT already in the queue is found by the reply wait's message loop. The wait ends with
// 10200 and posts the quit again with the same exit code, which PeekMessage then finds.
TEST_F(GameSocketTest, QuitDuringWaitIsPostedAgain) {
  NEED_PEERS();
  TestSocket s;
  ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), TRUE));
  ::PostQuitMessage(7);
  EXPECT_EQ(s.SendMsg(701, "q", 1, SENDMSG_ARRIVAL_ONLY), 0);
  EXPECT_EQ(s.GetLastErrorCode(), 10200);
  EXPECT_TRUE(boxes.ids.empty());
  MSG msg;
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, WPARAM(7));
}

// Frames that arrived and were never read do not turn the quit's close into a reset: the
// server reads the quit and then the end of the stream.
TEST_F(GameSocketTest, QuitWithUnreadFramesEndsTheStreamCleanly) {
  NEED_PEERS();
  TestSocket s;
  ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("unread"), TRUE));
  // The three frames went out (logged before each send), and the first of them has arrived.
  auto outs = [](const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find("out #1 "); at != std::string::npos; at = text.find("out #1 ", at + 1)) ++n;
    return n;
  };
  std::string log;
  for (DWORD start = ::GetTickCount(); outs(log) < 3 && ::GetTickCount() - start < 10000; ::Sleep(20))
    log = PeerLog("unreadlog");
  // FIONREAD on the socket's own handle reports bytes that arrived but were not read. The test
  // needs such bytes before it quits.
  u_long waiting = 0;
  for (DWORD start = ::GetTickCount(); waiting == 0 && ::GetTickCount() - start < 10000; ::Sleep(20))
    ::ioctlsocket(s.m_hSocket, FIONREAD, &waiting);
  ASSERT_GT(waiting, 0u) << "the greeting did not arrive: " << log;
  s.QuitAndClose();
  EXPECT_FALSE(s.IsConnected());
  // Polls for up to 10 seconds until the peer logs either ending of connection #1.
  for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 10000; ::Sleep(20)) {
    log = PeerLog("unreadlog");
    if (log.find("closed #1") != std::string::npos || log.find("drop #1") != std::string::npos) break;
  }
  // The peer must have read the quit frame, id 0x202 with an empty body, before the stream ended.
  EXPECT_NE(log.find("in #1 id=0x00000202 len=0"), std::string::npos) << log;
  EXPECT_NE(log.find("closed #1"), std::string::npos) << log;
  EXPECT_EQ(log.find("drop #1"), std::string::npos) << log;
}

TEST_F(GameSocketTest, TransformsSwitchExactlyBetweenFrames) {
  NEED_PEERS();
  TestSocket s;
  ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), TRUE));
  // The server sends MSG_WIRE_CODE right before its answer: the answer is already transformed.
  ASSERT_EQ(s.messages.size(), 0u);
  BYTE* reply = nullptr;
  ASSERT_EQ(s.SendMsg(710, "switch", 6, &reply), 1);
  ASSERT_NE(reply, nullptr);
  CGameSocket::FreeFrame(reply);
  ASSERT_GE(s.messages.size(), 1u);
  // The first recorded frame is the wire code. It therefore reached OnMessage before the reply it
  // switched.
  uint32_t wire = netcore::ReadU32(s.messages[0].data());
  EXPECT_EQ(wire, netcore::MSG_WIRE_CODE);
  EXPECT_TRUE(s.Session().SendTransform().IsOn());
  ExpectEcho(s, 711, "after the switch");
  // A 2000-byte body takes the compressed path on top of the transform.
  ExpectEcho(s, 712, std::string(2000, 'z'));  // compressed and transformed
}

TEST_F(GameSocketTest, WaitingFramesBeforeCloseAreDelivered) {
  NEED_PEERS();
  TestSocket s;
  ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), TRUE));
  BYTE* reply = nullptr;
  ASSERT_EQ(s.SendMsg(730, "end", 3, &reply), 1);
  ASSERT_NE(reply, nullptr);
  CGameSocket::FreeFrame(reply);
  // The server closes right after: the socket notices, shows 29900 once and resets.
  DWORD start = ::GetTickCount();
  // Each WaitReply call gets the current tick and interactive TRUE. The loop gives up after 5
  // seconds if the close never shows.
  while (s.IsConnected() && ::GetTickCount() - start < 5000) {
    DWORD t = ::GetTickCount();
    s.WaitReply(&t, TRUE);
  }
  EXPECT_FALSE(s.IsConnected());
  ASSERT_EQ(boxes.ids.size(), 1u);
  EXPECT_EQ(boxes.ids[0], 29900u);
  EXPECT_EQ(boxes.styles[0], UINT(MB_ICONEXCLAMATION));
  // Once the socket has reset, a send returns 0.
  EXPECT_EQ(s.SendMsg(731, "x", 1), 0);
}

TEST_F(GameSocketTest, BrokenFramesCloseWithTheGenericText) {
  NEED_PEERS();
  // Boxes is reset for each peer, so each one must produce exactly one box.
  for (const char* peer : {"badzip", "badwire"}) {
    boxes = Boxes();
    TestSocket s;
    ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort(peer), TRUE)) << peer;
    DWORD start = ::GetTickCount();
    while (s.IsConnected() && ::GetTickCount() - start < 5000) {
      DWORD t = ::GetTickCount();
      s.WaitReply(&t, TRUE);
    }
    EXPECT_FALSE(s.IsConnected()) << peer;
    ASSERT_FALSE(s.closes.empty()) << peer;
    EXPECT_EQ(s.closes.back(), netcore::NETERR_BAD_FRAME) << peer;
    ASSERT_EQ(boxes.ids.size(), 1u) << peer;
    EXPECT_EQ(boxes.ids[0], 29906u);
    // Nothing of a broken frame reached a game handler (the test socket notes wire codes too).
    for (const auto& m : s.messages) EXPECT_EQ(netcore::ReadU32(m.data()), netcore::MSG_WIRE_CODE) << peer;
    // After the close, the receive transform is off again, even for the badwire peer.
    EXPECT_FALSE(s.Session().ReceiveTransform().IsOn());
  }
}

TEST_F(GameSocketTest, CancelledConnectEndsWithoutABox) {
  NEED_PEERS();
  TestSocket s;
  // Volatile, because the socket reads it through the pointer rather than from a copy. Set to 1
  // before Connect, it aborts the connect at once.
  volatile int cancel = 1;
  s.SetCancelFlag(&cancel);
  EXPECT_FALSE(s.Connect("127.0.0.1", PeerPort("table"), TRUE));
  EXPECT_EQ(s.GetLastErrorCode(), 10200);
  EXPECT_TRUE(s.IsAborted());
  EXPECT_FALSE(s.IsConnected());
  EXPECT_TRUE(boxes.ids.empty());
  // The worker was joined: the next connect starts afresh.
  cancel = 0;
  ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), TRUE));
  ExpectEcho(s, 607, "after a cancel");
}

// Without hooks the text from the resource library appears in a plain box; the picture of it
// is saved as gamesocket_refused_box.png in the test's working directory.
TEST_F(GameSocketTest, DefaultBoxShowsTheResourceText) {
  NEED_PEERS();
  // The expected text comes from the same resource lookup the socket uses. An empty string means
  // the library was not found.
  std::string expected = CGameSocket::LoadText(29901);
  ASSERT_FALSE(expected.empty()) << "the resource library is not beside the test";
  std::string seenText;
  bool saved = false;
  // A plain CGameSocket has no hooks, so the refusal opens a real modal box.
  CGameSocket s;  // no hooks
  // The first lambda triggers the box. The second receives the box's handle and posts IDOK, so the
  // modal loop inside Connect ends and the first lambda can return.
  const bool shown = winprobe::ActOnModalWindow(
      "Vesk", [&] { EXPECT_FALSE(s.Connect("127.0.0.1", DeadPort(), TRUE)); },
      [&](HWND box) {
        // A copy of the screen where the box stands: the box's own rendering leaves its
        // children out under Wine.
        saved = winprobe::SaveScreenArea(box, L"gamesocket_refused_box.png");
        // Keeps the longest Static child text as the box's message.
        for (const auto& c : winprobe::ChildWindows(box))
          if (c.className == "Static" && c.text.size() > seenText.size()) seenText = c.text;
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
      });
  // ActOnModalWindow returns false when the box never appeared.
  ASSERT_TRUE(shown) << "no box";
  EXPECT_TRUE(saved);
  // The box's text is the resource string (Windows may trim the line breaks).
  EXPECT_NE(seenText.find(expected.substr(expected.rfind('\n') + 1)), std::string::npos) << seenText;
}

// Nothing listens on DeadPort, so the connect fails with 10061, connection refused, and shows
// string 29901.
TEST_F(GameSocketTest, ConnectRefusedShowsItsText) {
  NEED_PEERS();
  TestSocket s;
  EXPECT_FALSE(s.Connect("127.0.0.1", DeadPort(), TRUE));
  ASSERT_EQ(boxes.ids.size(), 1u);
  EXPECT_EQ(boxes.ids[0], 29901u);  // 10061
  EXPECT_EQ(s.GetLastErrorCode(), 10061);
  EXPECT_FALSE(s.IsConnected());
}

// One SOCKS route: proxy version, the peer acting as proxy, the target host form, and credentials
// ("" for none).
struct ProxyCase {
  const char* name;
  int version;
  const char* peer;
  const char* host;
  const char* user;
  const char* pass;
};

// Inherits GameSocketTest so each case gets the box hooks and the registry cleanup.
class ProxyPaths : public GameSocketTest, public ::testing::WithParamInterface<ProxyCase> {};

TEST_P(ProxyPaths, ReachTheTableServer) {
  NEED_PEERS();
  const ProxyCase& c = GetParam();
  SetSocks(c.version, PeerPort(c.peer), c.user, c.pass);
  TestSocket s;
  // The host is "localhost" in the 4a and name variants and a literal address in the others.
  ASSERT_TRUE(s.Connect(c.host, PeerPort("table"), TRUE)) << c.name << " error " << s.GetLastErrorCode();
  EXPECT_TRUE(s.IsViaProxy());
  ExpectEcho(s, 620, c.name);
  EXPECT_TRUE(boxes.ids.empty());
}

// The name generator makes each case's own name its test name, for example socks5auth.
INSTANTIATE_TEST_SUITE_P(All, ProxyPaths,
                         ::testing::Values(ProxyCase{"socks4", 4, "socks", "127.0.0.1", "", ""},
                                           ProxyCase{"socks4a", 4, "socks", "localhost", "", ""},
                                           ProxyCase{"socks5", 5, "socks", "127.0.0.1", "", ""},
                                           ProxyCase{"socks5name", 5, "socks", "localhost", "", ""},
                                           ProxyCase{"socks5auth", 5, "socksauth", "127.0.0.1", "player", "secret9"},
                                           ProxyCase{"socks5domainreply", 5, "socksdomain", "127.0.0.1", "", ""}),
                         [](const ::testing::TestParamInfo<ProxyCase>& i) { return std::string(i.param.name); });

// A SOCKS setup that must fail: the GetLastErrorCode value expected and the string id of its
// single box.
struct FailCase {
  const char* name;
  int version;
  const char* peer;  // empty: nothing listening
  const char* user;
  const char* pass;
  int error;
  UINT stringId;
};

class ProxyFailures : public GameSocketTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ProxyFailures, EndWithTheirCode) {
  NEED_PEERS();
  const FailCase& c = GetParam();
  // An empty peer is mapped to DeadPort, so the proxy address refuses the connection.
  SetSocks(c.version, *c.peer ? PeerPort(c.peer) : DeadPort(), c.user, c.pass);
  TestSocket s;
  EXPECT_FALSE(s.Connect("127.0.0.1", PeerPort("table"), TRUE));
  EXPECT_EQ(s.GetLastErrorCode(), c.error);
  ASSERT_EQ(boxes.ids.size(), 1u);
  EXPECT_EQ(boxes.ids[0], c.stringId);
  EXPECT_FALSE(s.IsConnected());
}

// For example, wrong_password uses the authenticating peer with the password "wrong" and must end
// with 10202 and box 29905.
INSTANTIATE_TEST_SUITE_P(All, ProxyFailures,
                         ::testing::Values(FailCase{"nothing_listening", 5, "", "", "", 10201, 29904},
                                           FailCase{"bad_reply", 5, "socksbad", "", "", 10202, 29905},
                                           FailCase{"socks4_bad_reply", 4, "socksbad", "", "", 10202, 29905},
                                           FailCase{"closed_early", 5, "socksearly", "", "", 10202, 29905},
                                           FailCase{"wrong_password", 5, "socksauth", "player", "wrong", 10202, 29905},
                                           FailCase{"no_credentials", 5, "socksauth", "", "", 10202, 29905}),
                         [](const ::testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

TEST_F(GameSocketTest, UnknownProxyKindConnectsDirectly) {
  NEED_PEERS();
  for (int version : {3, 1}) {  // 1 without tunnel settings is direct too
    // A version other than 4 or 5 is not taken as SOCKS: the connect goes straight to the table
    // and IsViaProxy is false.
    SetSocks(version, PeerPort("socks"));
    TestSocket s;
    ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), TRUE)) << version;
    EXPECT_FALSE(s.IsViaProxy());
    ExpectEcho(s, 621, "direct");
  }
}

// SocksVersion 1 turns on the tunnel settings, with TransServer as the relay. Only type 2 writes
// the HTTP proxy address and port; credentials are written only for a non-empty user.
void SetTunnel(int type, int relayPort, int proxyPort, const std::string& user = "", const std::string& pass = "") {
  std::map<std::string, DWORD> d = {{"ProxyEnable", 1},
                                    {"SocksVersion", 1},
                                    {"SocksPort", 1},
                                    {"HttpProxyType", DWORD(type)},
                                    {"TransServerPort", DWORD(relayPort)}};
  std::map<std::string, std::string> s = {{"SocksServer", "127.0.0.1"}, {"TransServer", "127.0.0.1"}};
  if (type == 2) {
    d["HttpProxyPort"] = DWORD(proxyPort);
    s["HttpProxyServer"] = "127.0.0.1";
  }
  if (!user.empty()) {
    s["HttpProxyUser"] = user;
    s["HttpProxyPass"] = pass;
  }
  SetProxy(d, s);
}

struct TunnelCase {
  const char* name;
  int type;
  const char* relay;
  const char* proxy;
  const char* user;
  const char* pass;
  bool connectMode;
};

class TunnelPaths : public GameSocketTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(TunnelPaths, CarryFramesBothWays) {
  NEED_PEERS();
  const TunnelCase& c = GetParam();
  // No proxy peer gives port 0. With type 0 no HttpProxyPort value is written, so it is never
  // used.
  SetTunnel(c.type, PeerPort(c.relay), *c.proxy ? PeerPort(c.proxy) : 0, c.user, c.pass);
  TestSocket s;
  // Without this permission a configured tunnel is ignored and the connect goes direct, as the
  // second TunnelFailures block shows.
  s.SetTunnelAllowed(TRUE);
  ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), TRUE)) << c.name << " error " << s.GetLastErrorCode();
  // The type 2 cases run in connect mode. The relay-only case must have been given a non-empty
  // serial instead.
  EXPECT_EQ(s.Tunnel().IsConnectMode(), c.connectMode);
  if (!c.connectMode) {
    EXPECT_FALSE(s.Tunnel().Serial().empty());
  }
  ExpectEcho(s, 640, c.name);
  // A 3000-byte body crosses the tunnel in both directions.
  ExpectEcho(s, 641, std::string(3000, 'q'));
  EXPECT_TRUE(boxes.ids.empty());
}

INSTANTIATE_TEST_SUITE_P(All, TunnelPaths,
                         ::testing::Values(TunnelCase{"relay_direct", 0, "relay", "", "", "", false},
                                           TunnelCase{"http_connect", 2, "relay", "http", "", "", true},
                                           TunnelCase{"http_connect_auth", 2, "relay", "httpauth", "player", "secret9",
                                                      true}),
                         [](const ::testing::TestParamInfo<TunnelCase>& i) { return std::string(i.param.name); });

TEST_F(GameSocketTest, TunnelFailures) {
  NEED_PEERS();
  {
    // Four redirects in a row: the tunnel fails and the connect with it.
    SetTunnel(0, PeerPort("relay302"), 0);
    TestSocket s;
    s.SetTunnelAllowed(TRUE);
    EXPECT_FALSE(s.Connect("127.0.0.1", PeerPort("table"), TRUE));
    EXPECT_FALSE(s.IsConnected());
    // Only the count is checked: one box, whatever its text.
    EXPECT_EQ(boxes.ids.size(), 1u);
  }
  {
    // A configured tunnel that the owner does not allow: direct.
    SetTunnel(0, PeerPort("relay302"), 0);
    TestSocket s;
    // SetTunnelAllowed is not called, so the relay302 settings are never used.
    ASSERT_TRUE(s.Connect("127.0.0.1", PeerPort("table"), TRUE));
    EXPECT_FALSE(s.IsViaProxy());
    ExpectEcho(s, 642, "not allowed");
  }
}

// The P80Port section of the LangRsc.ini that the program's folder leads to.
std::string LangRscBesideProgram() {
  // Example: C:\t\bin\test.exe gives C:\t\bin, then C:\t, and the file C:\t\Share\LangRsc.ini.
  char path[MAX_PATH];
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p = path;
  p = p.substr(0, p.rfind('\\'));  // program folder
  p = p.substr(0, p.rfind('\\'));  // its parent
  ::CreateDirectoryA((p + "\\Share").c_str(), nullptr);
  return p + "\\Share\\LangRsc.ini";
}

TEST_F(GameSocketTest, RemappedPortSendsTheHeaderFirst) {
  NEED_PEERS();
  std::string ini = LangRscBesideProgram();
  // Maps the dead port to the table's port under P80Port, so only the remapped connect can
  // succeed.
  int asked = DeadPort();
  ASSERT_TRUE(::WritePrivateProfileStringA("P80Port", std::to_string(asked).c_str(),
                                           std::to_string(PeerPort("table")).c_str(), ini.c_str()));
  {
    TestSocket s;
    // The second value travels in the header frame. The table's echo of it is checked at offset 16
    // below.
    s.SetRemappedPort(0, 0x1234);
    ASSERT_TRUE(s.Connect("127.0.0.1", asked, TRUE)) << s.GetLastErrorCode();
    // The table server echoes the header; its answer arrives as an ordinary message.
    ExpectEcho(s, 650, "after the header");
    ASSERT_EQ(s.messages.size(), 1u);
    const auto& m = s.messages[0];
    // A 12-byte header plus 8 body bytes: the asked port, then 0x1234.
    ASSERT_EQ(m.size(), 12u + 8u);
    // The echoed header is 1635 (0x663) with the high bit set, and it reaches OnMessage as an
    // ordinary message.
    EXPECT_EQ(netcore::ReadU32(m.data()), 1635u | 0x80000000u);
    EXPECT_EQ(netcore::ReadU32(m.data() + 12), uint32_t(asked));
    EXPECT_EQ(netcore::ReadU32(m.data() + 16), 0x1234u);
  }
  {
    // -1 turns the remapping off: the port asked for has nothing listening.
    TestSocket s;
    // With the remapping off, the dead port itself is dialled and the connect fails.
    s.SetRemappedPort(-1, 0);
    EXPECT_FALSE(s.Connect("127.0.0.1", asked, FALSE));
  }
  ::DeleteFileA(ini.c_str());
}

// A socket whose message handler throws: the process must end, with a non-zero code.
class ThrowingSocket : public CGameSocket {
 public:
  // Every incoming frame throws out of the handler.
  int OnMessage(BYTE*) override { throw std::runtime_error("handler broke"); }
};

TEST_F(GameSocketTest, HandlerExceptionEndsTheProcess) {
  NEED_PEERS();
  char exe[MAX_PATH];
  ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
  // The quotes keep a path with spaces as one argument. The child gets the table port to connect
  // to.
  std::string cmd = std::string("\"") + exe + "\" --throw-child=" + std::to_string(PeerPort("table"));
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // The command line is passed as &cmd[0] because CreateProcessA may write into that buffer.
  ASSERT_TRUE(::CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  // Up to 30 seconds for the child to end.
  ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
  DWORD code = 0;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  // Exit code 3 is neither 50 (connect failed) nor 0 (returned normally). The child must have
  // ended through the exception.
  EXPECT_EQ(code, 3u);
}

}  // namespace

// Returns 50 when it cannot connect, so the parent can tell a failed connect from the exception's
// end.
int RunThrowingChild(int port) {
  ThrowingSocket s;
  if (!s.Connect("127.0.0.1", port, FALSE)) return 50;
  // The table echoes the frame, and its arrival runs the throwing handler.
  s.SendMsg(660, "boom", 4, SENDMSG_ARRIVAL_ONLY);
  return 0;  // not reached: the handler's exception ends the process first
}
