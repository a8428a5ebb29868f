/*
 * Runs fake SOCKS4/4a/5 and HTTP proxies on the loopback machine, each able to bend its replies by
 * a fault mode. Start opens the listening socket and an accept thread; AcceptLoop gives each
 * client its own thread running the virtual Session, which a subclass fills with one protocol and
 * which usually ends in Relay between client and target. The shared m_stop flag ends client waits,
 * slow answers and relays, and the accept loop sets it itself when maxSeconds runs out. Sessions
 * record what they saw in a mutex-guarded log that callers read with Log, LogFrom and WaitForLog.
 */
#include "ProxyPeers.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "LoopbackNet.h"
#include "ProxyHandshake.h"

namespace peers {

namespace {

// Send timeout for Answer, Relay and the forwarded HTTP header; connecting to a target uses its
// own 3000 ms.
constexpr int kIoTimeoutMs = 5000;
// How long a client may take for its next bytes: a Windows client on a loaded machine stalls
// for seconds between its handshake steps, and a peer that gave up first made the client take
// another path than the one under test.
constexpr int kClientWaitMs = 30000;

std::string Dotted(const uint8_t* ip) {
  return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
         std::to_string(ip[3]);
}

}  // namespace

// Unknown names return false and leave *out untouched.
bool ParseProxyFault(const std::string& name, ProxyFault* out) {
  static const std::pair<const char*, ProxyFault> kNames[] = {
      {"none", ProxyFault::kNone},
      {"refuse", ProxyFault::kRefuse},
      {"wrong-method", ProxyFault::kWrongMethod},
      {"bad-reply", ProxyFault::kBadReply},
      {"close-early", ProxyFault::kCloseEarly},
      {"slow", ProxyFault::kSlow},
  };
  for (auto& n : kNames)
    if (name == n.first) {
      *out = n.second;
      return true;
    }
  return false;
}

// When a subclass destructor already stopped the peer, this second Stop finds no joinable thread
// and no sessions.
CProxyPeer::~CProxyPeer() { Stop(); }

bool CProxyPeer::Start() {
  // With port 0 the system picks the port, and m_port receives the one actually bound.
  m_listen = ListenLoopback(m_opt.port, &m_port);
  if (m_listen < 0) return false;
  // Must be cleared before the thread starts, since AcceptLoop exits at once while m_stop is true.
  m_stop = false;
  m_running = true;
  m_thread = std::thread([this] { AcceptLoop(); });
  return true;
}

void CProxyPeer::Stop() {
  // The accept thread is joined before the sessions are reaped because it also adds to and erases
  // from m_sessions, which has no lock.
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  ReapSessions(true);
  CloseFd(m_listen);
  m_listen = -1;
}

void CProxyPeer::ReapSessions(bool all) {
  // Walks backwards so erasing entry i does not shift entries still to be visited.
  for (size_t i = m_sessions.size(); i-- > 0;) {
    if (!all && !*m_sessions[i].done) continue;
    if (m_sessions[i].thread.joinable()) m_sessions[i].thread.join();
    m_sessions.erase(m_sessions.begin() + long(i));
  }
}

void CProxyPeer::AddLog(const std::string& line) {
  std::lock_guard<std::mutex> g(m_logLock);
  m_log.push_back(line);
}

std::vector<std::string> CProxyPeer::Log() const {
  std::lock_guard<std::mutex> g(m_logLock);
  return m_log;
}

std::vector<std::string> CProxyPeer::LogFrom(size_t first) const {
  std::lock_guard<std::mutex> g(m_logLock);
  // A start past the end is clamped to the size, giving an empty list instead of an invalid
  // iterator.
  return std::vector<std::string>(m_log.begin() + long(std::min(first, m_log.size())), m_log.end());
}

bool CProxyPeer::WaitForLog(const std::string& text, int timeoutMs) const {
  // Copies and scans the whole log every 10 ms; a timeout of 0 still checks once.
  for (int waited = 0; waited <= timeoutMs; waited += 10) {
    for (const std::string& l : Log())
      if (l.find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Each call may wait up to 30 seconds for its n bytes.
bool CProxyPeer::Receive(int fd, void* data, size_t n) const { return RecvExact(fd, data, n, kClientWaitMs, &m_stop); }

bool CProxyPeer::ReceiveZText(int fd, size_t limit, std::string* out) const {
  out->clear();
  // Runs limit + 1 times, so up to limit text bytes plus the zero fit: with limit 256, 256 bytes
  // then a zero succeed, while a 257th non-zero byte fails.
  for (size_t i = 0; i <= limit; ++i) {
    uint8_t b;
    if (!ReceiveByte(fd, &b)) return false;
    if (b == 0) return true;
    out->push_back(char(b));
  }
  return false;
}

void CProxyPeer::AcceptLoop() {
  // The deadline is fixed once, when the loop starts; maxSeconds of 0 or less disables it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_opt.maxSeconds);
  while (!m_stop && (m_opt.maxSeconds <= 0 || std::chrono::steady_clock::now() < deadline)) {
    ReapSessions(false);
    // The 50 ms wait lets the loop recheck m_stop and the deadline and reap finished sessions
    // between clients.
    if (!WaitReadable(m_listen, 50)) continue;
    int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    if (m_opt.fault == ProxyFault::kRefuse) {
      AddLog("refused");
      CloseFd(fd);
      continue;
    }
    // The flag is shared rather than stored in SessionThread, because vector growth moves the
    // entries while the thread is still writing to it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_sessions.push_back({std::thread([this, fd, done] {
                            Session(fd);
                            CloseFd(fd);
                            *done = true;
                          }),
                          done});
  }
  m_stop = true;  // sessions end their relays
  // Lets Running report a peer that stopped on its own deadline.
  m_running = false;
}

bool CProxyPeer::Answer(int fd, const std::vector<uint8_t>& bytes) {
  // In slow mode each byte waits slowMs first, so a 10-byte reply at 50 ms takes about half a
  // second, and a stop abandons it midway.
  if (m_opt.fault != ProxyFault::kSlow) return SendAll(fd, bytes.data(), bytes.size(), kIoTimeoutMs);
  for (uint8_t b : bytes) {
    std::this_thread::sleep_for(std::chrono::milliseconds(m_opt.slowMs));
    if (m_stop || !SendAll(fd, &b, 1, kIoTimeoutMs)) return false;
  }
  return true;
}

bool CProxyPeer::ConnectTarget(const std::string& host, uint16_t port, int* target) {
  // Only loopback targets are dialled; any other host is logged and refused.
  if (!IsLoopbackTarget(host)) {
    AddLog("target refused " + host);
    return false;
  }
  *target = ConnectLoopback(port, 3000);
  AddLog((*target >= 0 ? "connect " : "connect failed ") + host + ":" + std::to_string(port));
  return *target >= 0;
}

void CProxyPeer::Relay(int a, int b) {
  char buf[16384];
  while (!m_stop) {
    pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    // The 50 ms poll lets the loop notice m_stop even when neither side sends.
    int r = poll(p, 2, 50);
    if (r <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // Hang-up and error count as readable so the following recv reports the close or error and
      // the relay ends.
      if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      int from = i ? b : a, to = i ? a : b;
      ssize_t n = ::recv(from, buf, sizeof buf, MSG_DONTWAIT);
      // MSG_DONTWAIT keeps a spurious wakeup from blocking; EAGAIN and EINTR just go around again.
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return;
      if (n > 0 && !SendAll(to, buf, size_t(n), kIoTimeoutMs)) return;
    }
  }
}

// --- SOCKS ---

void CSocksProxy::Session(int fd) {
  uint8_t version;
  // The version byte is consumed here, so Socks4 and Socks5 read the request from the byte after
  // it.
  if (!ReceiveByte(fd, &version)) return;
  if (version == 4)
    Socks4(fd);
  else if (version == 5)
    Socks5(fd);
  else
    AddLog("unknown version " + std::to_string(version));
}

void CSocksProxy::Socks4(int fd) {
  // Command, port high and low byte, then the four IPv4 bytes.
  uint8_t req[7];
  std::string user, host;
  if (!Receive(fd, req, 7) || !ReceiveZText(fd, 256, &user)) return;
  uint16_t port = uint16_t(req[1] << 8 | req[2]);
  const uint8_t* ip = req + 3;
  // SOCKS4a form: an address 0.0.0.x with x non-zero means a host name follows the user id.
  bool named = ip[0] == 0 && ip[1] == 0 && ip[2] == 0 && ip[3] != 0;
  if (named && !ReceiveZText(fd, 255, &host)) return;
  if (!named) host = Dotted(ip);
  AddLog("socks4 " + std::string(named ? "name " : "") + host + ":" + std::to_string(port) + " user=" + user);
  if (m_opt.fault == ProxyFault::kCloseEarly) return;
  if (m_opt.fault == ProxyFault::kBadReply) {
    Answer(fd, {'H', 'T', 'T', 'P', '/', '1', '.', '0'});
    return;
  }
  int target = -1;
  // Only command 1 (connect) can succeed; anything else, or the wrong-method fault, gets code 91.
  bool ok = req[0] == 1 && m_opt.fault != ProxyFault::kWrongMethod && ConnectTarget(host, port, &target);
  // The reply echoes the request's port and address, with 90 for granted and 91 for rejected.
  std::vector<uint8_t> reply = {0, uint8_t(ok ? 90 : 91), req[1], req[2], ip[0], ip[1], ip[2], ip[3]};
  if (Answer(fd, reply) && ok) Relay(fd, target);
  CloseFd(target);
}

void CSocksProxy::Socks5(int fd) {
  uint8_t count;
  if (!ReceiveByte(fd, &count)) return;
  std::vector<uint8_t> methods(count);
  if (count && !Receive(fd, methods.data(), count)) return;
  bool wantAuth = !m_opt.user.empty();
  // Method 2 is username/password, 0 is no authentication; only the one matching the options is
  // accepted, and 0xFF refuses.
  uint8_t want = wantAuth ? 2 : 0;
  bool offered = false;
  for (uint8_t m : methods) offered |= m == want;
  AddLog("socks5 methods " + std::to_string(count));
  if (m_opt.fault == ProxyFault::kCloseEarly) return;
  if (!offered || m_opt.fault == ProxyFault::kWrongMethod) {
    Answer(fd, {5, 0xFF});
    return;
  }
  if (!Answer(fd, {5, want})) return;
  if (wantAuth) {
    uint8_t ver, len;
    std::string user, pass;
    // Username/password sub-negotiation: version, length and name, then length and password;
    // status 0 accepts, 1 refuses and ends the session.
    if (!ReceiveByte(fd, &ver) || !ReceiveByte(fd, &len)) return;
    user.resize(len);
    if (len && !Receive(fd, &user[0], len)) return;
    if (!ReceiveByte(fd, &len)) return;
    pass.resize(len);
    if (len && !Receive(fd, &pass[0], len)) return;
    bool good = ver == 1 && user == m_opt.user && pass == m_opt.password;
    AddLog(std::string("socks5 auth ") + (good ? "ok" : "bad") + " user=" + user);
    if (!Answer(fd, {1, uint8_t(good ? 0 : 1)}) || !good) return;
  }
  uint8_t head[4];
  // Version, command, reserved byte and address type.
  if (!Receive(fd, head, 4)) return;
  std::string host;
  if (head[3] == 1) {
    uint8_t ip[4];
    if (!Receive(fd, ip, 4)) return;
    host = Dotted(ip);
  } else if (head[3] == 3) {
    uint8_t len;
    if (!ReceiveByte(fd, &len)) return;
    host.resize(len);
    if (len && !Receive(fd, &host[0], len)) return;
  } else {
    AddLog("socks5 address type " + std::to_string(head[3]));
    // Code 8 (address type not supported) with an all-zero IPv4 address and port, e.g. for type 4.
    Answer(fd, {5, 8, 0, 1, 0, 0, 0, 0, 0, 0});
    return;
  }
  uint8_t pb[2];
  if (!Receive(fd, pb, 2)) return;
  uint16_t port = uint16_t(pb[0] << 8 | pb[1]);
  AddLog("socks5 " + host + ":" + std::to_string(port));
  if (m_opt.fault == ProxyFault::kBadReply) {
    Answer(fd, {5, 0, 0, 9, 1, 2, 3, 4, 0, 0});  // an address type that does not exist
    return;
  }
  int target = -1;
  // Only command 1 (connect) is served; failure replies with code 5.
  bool ok = head[1] == 1 && ConnectTarget(host, port, &target);
  std::vector<uint8_t> reply = {5, uint8_t(ok ? 0 : 5), 0, m_opt.socks5ReplyType};
  switch (m_opt.socks5ReplyType) {
    case 3:
      reply.insert(reply.end(), {9, 'l', 'o', 'c', 'a', 'l', 'h', 'o', 's', 't'});
      break;
    case 4:
      reply.insert(reply.end(), 15, 0);
      reply.push_back(1);
      break;
    default:
      reply.insert(reply.end(), {127, 0, 0, 1});
      break;
  }
  reply.push_back(pb[0]);
  reply.push_back(pb[1]);
  if (Answer(fd, reply) && ok) Relay(fd, target);
  CloseFd(target);
}

// --- HTTP ---

namespace {

std::string HeaderValue(const std::string& header, const std::string& name) {
  size_t at = 0;
  // Only lines after a newline are tried, so the request line never matches; the name must match
  // case for case.
  while ((at = header.find('\n', at)) != std::string::npos) {
    ++at;
    if (header.compare(at, name.size(), name) == 0 && header.compare(at + name.size(), 1, ":") == 0) {
      size_t v = at + name.size() + 1;
      while (v < header.size() && header[v] == ' ') ++v;
      size_t end = header.find_first_of("\r\n", v);
      // Spaces after the colon are skipped and the value ends at CR or LF, e.g. "Host: a:8080\r\n"
      // gives "a:8080"; a missing header gives an empty string.
      return header.substr(v, end == std::string::npos ? std::string::npos : end - v);
    }
  }
  return std::string();
}

bool SplitHostPort(const std::string& text, uint16_t defPort, std::string* host, uint16_t* port) {
  // The last colon splits, so "localhost:8080" gives localhost and 8080, and "localhost" keeps
  // defPort.
  size_t colon = text.rfind(':');
  *host = text.substr(0, colon);
  *port = defPort;
  if (colon == std::string::npos) return !host->empty();
  // strtol stops at the first non-digit; ports outside 1..65535 and empty hosts fail.
  long p = std::strtol(text.c_str() + colon + 1, nullptr, 10);
  if (p <= 0 || p > 65535) return false;
  *port = uint16_t(p);
  return !host->empty();
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

// Reads a request header up to its blank line (at most 8 KB).
bool CHttpProxy::ReceiveHeader(int fd, std::string* out) const {
  out->clear();
  // Reads one byte at a time so nothing past the blank line is consumed; a request body stays in
  // the socket for Relay.
  while (out->size() < 8192) {
    uint8_t b;
    if (!ReceiveByte(fd, &b)) return false;
    out->push_back(char(b));
    size_t n = out->size();
    if (n >= 4 && out->compare(n - 4, 4, "\r\n\r\n") == 0) return true;
    if (n >= 2 && out->compare(n - 2, 2, "\n\n") == 0) return true;
  }
  return false;
}

void CHttpProxy::Session(int fd) {
  std::string header;
  if (!ReceiveHeader(fd, &header)) return;
  std::string method = header.substr(0, header.find(' '));
  size_t sp = header.find(' ');
  // The URI lies between the first and second spaces; with no space the method is the whole header
  // and the URI is empty.
  std::string uri = sp == std::string::npos ? "" : header.substr(sp + 1, header.find(' ', sp + 1) - sp - 1);
  AddLog("http " + method + " " + uri);
  if (m_opt.fault == ProxyFault::kCloseEarly) return;
  if (m_opt.fault == ProxyFault::kBadReply) {
    Answer(fd, Bytes("garbage without a status\r\n\r\n"));
    return;
  }
  if (m_opt.fault == ProxyFault::kWrongMethod) {
    Answer(fd, Bytes("HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n"));
    return;
  }
  if (!m_opt.user.empty()) {
    // The Proxy-Authorization value must equal this exact text; a missing header or different
    // spacing counts as bad.
    std::string expected = "Basic " + netcore::Base64Encode(m_opt.user + ":" + m_opt.password);
    if (HeaderValue(header, "Proxy-Authorization") != expected) {
      AddLog("http auth bad");
      Answer(fd, Bytes("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"vesk\"\r\n"
                       "Content-Length: 0\r\n\r\n"));
      return;
    }
  }
  std::string host;
  uint16_t port = 0;
  int target = -1;
  if (method == "CONNECT") {
    // CONNECT names its own target, with port 443 when none is given; the 200 reply comes before
    // relaying starts.
    if (!SplitHostPort(uri, 443, &host, &port) || !ConnectTarget(host, port, &target)) {
      Answer(fd, Bytes("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n"));
      return;
    }
    if (Answer(fd, Bytes("HTTP/1.1 200 Connection established\r\n\r\n"))) Relay(fd, target);
  } else if (method == "GET" || method == "POST") {
    // GET and POST take their target from the Host header, with port 80 when none is given.
    if (!SplitHostPort(HeaderValue(header, "Host"), 80, &host, &port) || !ConnectTarget(host, port, &target)) {
      Answer(fd, Bytes("HTTP/1.0 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n"));
      return;
    }
    // The request goes on as it came; its body and the answer are relayed as they flow.
    if (SendAll(target, header.data(), header.size(), kIoTimeoutMs)) Relay(fd, target);
  } else {
    Answer(fd, Bytes("HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n"));
  }
  CloseFd(target);
}

}  // namespace peers
