/* Constants the Windows SDK keeps in winnt.h: DLL entry reasons, registry access rights and value
   types. */
#ifndef WIN32EMU_WINNT_H
#define WIN32EMU_WINNT_H

#include "windef.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define KEY_QUERY_VALUE 0x0001
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
/* The 32-bit view of the registry on 64-bit Windows; a machine with one view (this one) has nothing to
   choose, and Windows ignores the flag there too. */
#define KEY_WOW64_32KEY 0x0200
#define READ_CONTROL 0x00020000
#define KEY_READ (READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY)

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7

#endif /* WIN32EMU_WINNT_H */
