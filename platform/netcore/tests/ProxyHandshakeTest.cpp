#include <gtest/gtest.h>

#include "ProxyHandshake.h"

using namespace netcore;

namespace {

using Bytes = std::vector<uint8_t>;
Bytes B(std::initializer_list<int> v) { return Bytes(v.begin(), v.end()); }
Bytes S(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Plays a proxy: the handshake's requests are collected and the replies fed a byte at a time
// where the handshake wants them. Returns the bytes of the reply that were not consumed.
size_t Play(CProxyHandshake& h, const Bytes& reply, Bytes* sent) {
  *sent = h.TakeOutput();
  size_t pos = 0;
  for (int guard = 0; guard < 10000 && h.GetStatus() == CProxyHandshake::kNeedMore && pos < reply.size(); ++guard) {
    pos += h.Feed(&reply[pos], 1);
    Bytes more = h.TakeOutput();
    sent->insert(sent->end(), more.begin(), more.end());
  }
  return reply.size() - pos;
}

}  // namespace

TEST(ProxyHandshake, DottedAddresses) {
  uint8_t ip[4];
  ASSERT_TRUE(ParseDottedIPv4("127.0.0.1", ip));
  EXPECT_EQ(Bytes(ip, ip + 4), B({127, 0, 0, 1}));
  for (const char* bad : {"", "1.2.3", "1.2.3.4.", "256.1.1.1", "1..2.3", "a.b.c.d", "1.2.3.4x", " 1.2.3.4",
                          "0001.2.3.4", "game.example"})
    EXPECT_FALSE(ParseDottedIPv4(bad, ip)) << bad;
}

TEST(ProxyHandshake, Base64Vectors) {
  const std::pair<const char*, const char*> v[] = {{"", ""},
                                                   {"f", "Zg=="},
                                                   {"fo", "Zm8="},
                                                   {"foo", "Zm9v"},
                                                   {"foob", "Zm9vYg=="},
                                                   {"fooba", "Zm9vYmE="},
                                                   {"foobar", "Zm9vYmFy"},
                                                   {"\xff\xfe", "//4="}};
  for (auto [in, out] : v) EXPECT_EQ(Base64Encode(in), out);
}

TEST(ProxyHandshake, Socks4DottedAndName) {
  {
    CSocks4Handshake h("10.1.2.3", 8000, "joe");
    Bytes sent;
    EXPECT_EQ(Play(h, B({0, 90, 0, 0, 0, 0, 0, 0, 0x55}), &sent), 1u) << "the frame byte behind stays";
    EXPECT_EQ(sent, B({4, 1, 0x1F, 0x40, 10, 1, 2, 3, 'j', 'o', 'e', 0}));
    EXPECT_EQ(h.GetStatus(), CProxyHandshake::kDone);
  }
  {
    CSocks4Handshake h("game.local", 80, "");
    Bytes sent;
    Play(h, B({0, 91, 0, 0, 0, 0, 0, 0}), &sent);
    EXPECT_EQ(sent, Cat(B({4, 1, 0, 80, 0, 0, 0, 1, 0}), Cat(S("game.local"), B({0}))));
    EXPECT_EQ(h.GetStatus(), CProxyHandshake::kFailed) << "91 is a rejection";
  }
  CSocks4Handshake longName(std::string(256, 'a'), 1, "u");
  EXPECT_EQ(longName.GetStatus(), CProxyHandshake::kFailed);
  EXPECT_TRUE(longName.TakeOutput().empty());
}

TEST(ProxyHandshake, Socks5WithoutAuthSendsNoCredentials) {
  CSocks5Handshake h("1.2.3.4", 0x1234, "user", "pw");
  Bytes sent;
  EXPECT_EQ(Play(h, B({5, 0, 5, 0, 0, 1, 9, 9, 9, 9, 0, 80}), &sent), 0u);
  EXPECT_EQ(sent, B({5, 2, 0, 2, 5, 1, 0, 1, 1, 2, 3, 4, 0x12, 0x34}));
  EXPECT_EQ(h.GetStatus(), CProxyHandshake::kDone);
}

TEST(ProxyHandshake, Socks5UserPasswordAndName) {
  CSocks5Handshake h("srv", 80, "ab", "xyz");
  Bytes sent;
  Play(h, B({5, 2, 1, 0, 5, 0, 0, 1, 0, 0, 0, 0, 0, 0}), &sent);
  EXPECT_EQ(sent, B({5, 2, 0, 2, 1, 2, 'a', 'b', 3, 'x', 'y', 'z', 5, 1, 0, 3, 3, 's', 'r', 'v', 0, 80}));
  EXPECT_EQ(h.GetStatus(), CProxyHandshake::kDone);
}

// The reply's length follows its address type; whatever follows belongs to the game stream.
TEST(ProxyHandshake, Socks5ReplyByAddressType) {
  const Bytes head = B({5, 0});
  const Bytes tail = B({0xEE, 0xEE});  // first bytes of the game server's frame
  struct Case {
    const char* name;
    Bytes reply;
    CProxyHandshake::Status status;
    size_t left;
  };
  const Case cases[] = {
      {"ipv4", Cat(B({5, 0, 0, 1, 1, 2, 3, 4, 0, 1}), tail), CProxyHandshake::kDone, 2},
      {"ipv6", Cat(Cat(B({5, 0, 0, 4}), Bytes(16, 7)), Cat(B({0, 1}), tail)), CProxyHandshake::kDone, 2},
      {"domain", Cat(B({5, 0, 0, 3, 4, 'h', 'o', 's', 't', 0, 1}), tail), CProxyHandshake::kDone, 2},
      {"empty domain", Cat(B({5, 0, 0, 3, 0, 0, 1}), tail), CProxyHandshake::kDone, 2},
      {"unknown type", Cat(B({5, 0, 0, 2, 1, 2, 3, 4, 0, 1}), tail), CProxyHandshake::kFailed, 8},
      {"refused", B({5, 5, 0, 1, 0, 0, 0, 0, 0, 0}), CProxyHandshake::kFailed, 6},
  };
  for (const Case& c : cases) {
    CSocks5Handshake h("1.2.3.4", 1, "", "");
    Bytes sent;
    size_t left = Play(h, Cat(head, c.reply), &sent);
    EXPECT_EQ(h.GetStatus(), c.status) << c.name;
    EXPECT_EQ(left, c.left) << c.name;
  }
}

TEST(ProxyHandshake, Socks5Failures) {
  struct Case {
    const char* name;
    Bytes reply;
  };
  const Case cases[] = {
      {"no acceptable method", B({5, 0xFF})},
      {"gssapi chosen", B({5, 1})},
      {"credentials refused", B({5, 2, 1, 1})},
      {"closed early", B({5})},
  };
  for (const Case& c : cases) {
    CSocks5Handshake h("1.2.3.4", 1, "u", "p");
    Bytes sent;
    Play(h, c.reply, &sent);
    EXPECT_NE(h.GetStatus(), CProxyHandshake::kDone) << c.name;
  }
  CSocks5Handshake longName(std::string(256, 'n'), 1, "", "");
  EXPECT_EQ(longName.GetStatus(), CProxyHandshake::kFailed);
  CSocks5Handshake maxName(std::string(255, 'n'), 1, "", "");
  EXPECT_EQ(maxName.GetStatus(), CProxyHandshake::kNeedMore);
  CSocks5Handshake longUser("1.2.3.4", 1, std::string(300, 'u'), "p");
  Bytes sent;
  Play(longUser, B({5, 2}), &sent);
  EXPECT_EQ(longUser.GetStatus(), CProxyHandshake::kFailed);
}

TEST(ProxyHandshake, HttpConnectRequest) {
  CHttpConnectHandshake plain("127.0.0.1", 7000, "", "");
  EXPECT_EQ(S(plain.Request()), plain.TakeOutput());
  EXPECT_EQ(plain.Request(),
            "CONNECT 127.0.0.1:7000 HTTP/1.1\r\nContent-Type: text/html\r\nProxy-Connection: Keep-Alive\r\n"
            "Content-length: 0\r\n\r\n");
  CHttpConnectHandshake auth("127.0.0.1", 7000, "Aladdin", "open sesame");
  EXPECT_EQ(auth.Request(),
            "CONNECT 127.0.0.1:7000 HTTP/1.1\r\nContent-Type: text/html\r\nProxy-Connection: Keep-Alive\r\n"
            "Content-length: 0\r\nProxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n");
  CHttpConnectHandshake onlyUser("127.0.0.1", 7000, "Aladdin", "");
  EXPECT_EQ(onlyUser.Request().find("Authorization"), std::string::npos);
  CHttpConnectHandshake injected("1.2.3.4\r\nX: y", 1, "", "");
  EXPECT_EQ(injected.GetStatus(), CProxyHandshake::kFailed);
}

TEST(ProxyHandshake, HttpConnectResponses) {
  struct Case {
    const char* reply;
    CProxyHandshake::Status status;
    int code;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 Connection established\r\n\r\n", CProxyHandshake::kDone, 200},
      {"HTTP/1.0 200\r\nVia: x\r\n\r\n", CProxyHandshake::kDone, 200},
      {"HTTP/1.0   200 OK\n\n", CProxyHandshake::kDone, 200},
      {"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", CProxyHandshake::kFailed, 407},
      {"HTTP/1.1 2000 OK\r\n\r\n", CProxyHandshake::kFailed, -1},
      {"garbage\r\n\r\n", CProxyHandshake::kFailed, -1},
      {"HTTP/1.1 200 OK\r\n", CProxyHandshake::kNeedMore, 0},  // closed before the blank line
  };
  for (const Case& c : cases) {
    CHttpConnectHandshake h("127.0.0.1", 7000, "", "");
    Bytes sent;
    EXPECT_EQ(Play(h, Cat(S(c.reply), B({0x11, 0x22})), &sent), c.status == CProxyHandshake::kNeedMore ? 0u : 2u)
        << c.reply;
    EXPECT_EQ(h.GetStatus(), c.status) << c.reply;
    EXPECT_EQ(h.StatusCode(), c.code) << c.reply;
  }
  CHttpConnectHandshake big("127.0.0.1", 1, "", "");
  Bytes sent;
  Play(big, Bytes(5000, 'a'), &sent);
  EXPECT_EQ(big.GetStatus(), CProxyHandshake::kFailed) << "a header of 1024 bytes without its end fails";
}
