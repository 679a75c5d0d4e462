// inet_ntoa: an IPv4 address as dotted decimal, lowest-addressed octet first.
#include <winsock2.h>

namespace {

char* WriteOctet(char* out, unsigned value) {
  if (value >= 100) *out++ = static_cast<char>('0' + value / 100);
  if (value >= 10) *out++ = static_cast<char>('0' + value / 10 % 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

}  // namespace

extern "C" char* WINAPI inet_ntoa(struct in_addr in) {
  // Per thread, as the Windows Sockets library keeps it.
  thread_local char text[sizeof "255.255.255.255"];
  const unsigned char octets[4] = {in.S_un.S_un_b.s_b1, in.S_un.S_un_b.s_b2, in.S_un.S_un_b.s_b3,
                                   in.S_un.S_un_b.s_b4};
  char* out = text;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) *out++ = '.';
    out = WriteOctet(out, octets[i]);
  }
  *out = '\0';
  return text;
}
