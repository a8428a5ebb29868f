/*
 * Reads each --name=value argument into both peer maps, starts sockets, loads the boxes' text
 * resources, then either runs the throwing child or every test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "GTestSkip.h"
#include "GameSocket.h"
#include "PeerPorts.h"

std::map<std::string, int> g_peerPorts;
std::map<std::string, std::string> g_peerArgs;

std::string PeerLog(const char* name) {
  // The peer's Unix path becomes a drive Z: path, its slashes turned to backslashes.
  std::string p = "Z:" + g_peerArgs[name];
  for (char& ch : p)
    if (ch == '/') ch = '\\';
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Port 0 lets the system pick a free loopback port; closing the socket leaves nothing listening
// there.
int DeadPort() {
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  int len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::closesocket(s);
  return ntohs(a.sin_port);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const char* eq = strchr(a, '=');
    if (a[0] == '-' && a[1] == '-' && eq) {
      // atoi gives 0 for a non-numeric value, which PeerPort treats as no peer.
      g_peerPorts[std::string(a + 2, eq)] = atoi(eq + 1);
      g_peerArgs[std::string(a + 2, eq)] = eq + 1;
    }
  }
  if (!CGameSocket::InitSockets()) return 2;
  // The boxes' texts, as the program loads them.
  if (HINSTANCE res = ::LoadLibraryExA("Vesk_Res_936.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE))
    AfxSetResourceHandle(res);
  // The child process runs only its own task, never the tests.
  if (g_peerPorts.count("throw-child")) return RunThrowingChild(g_peerPorts["throw-child"]);
  return VeskTestsResult(RUN_ALL_TESTS());
}
