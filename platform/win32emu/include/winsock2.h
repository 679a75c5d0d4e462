/* The one Windows Sockets service the bridge uses: writing an IPv4 address as dotted decimal. */
#ifndef WIN32EMU_WINSOCK2_H
#define WIN32EMU_WINSOCK2_H

#include "windef.h"

/* The address in network order: S_un_b.s_b1 is the byte at the lowest address. */
struct in_addr {
  union {
    struct {
      unsigned char s_b1, s_b2, s_b3, s_b4;
    } S_un_b;
    struct {
      unsigned short s_w1, s_w2;
    } S_un_w;
    ULONG S_addr;
  } S_un;
};
#define s_addr S_un.S_addr

#ifdef __cplusplus
extern "C" {
#endif

/* The C library has an inet_ntoa of its own, and a process such as the JVM loads it before this layer, so
   a call by that name would be bound to it. The layer's is therefore exported under a name of its own. */
#define inet_ntoa win32emu_inet_ntoa

/* Returns a buffer owned by the calling thread, overwritten by its next call. */
WIN32EMU_API char* WINAPI inet_ntoa(struct in_addr in);

#ifdef __cplusplus
}
#endif

#endif /* WIN32EMU_WINSOCK2_H */
