// inet_ntoa: an IPv4 address as dotted decimal, lowest-addressed octet first.
#include <winsock2.h>

#include <cstdio>

extern "C" char* WINAPI inet_ntoa(struct in_addr in) {
  // Per thread, as the Windows Sockets library keeps it.
  thread_local char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", in.S_un.S_un_b.s_b1, in.S_un.S_un_b.s_b2,
                in.S_un.S_un_b.s_b3, in.S_un.S_un_b.s_b4);
  return text;
}
