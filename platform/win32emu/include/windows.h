/* The Win32 subset that the bridge and the stand-ins use, for POSIX hosts, under the Windows SDK's
   header name, so that the same Windows code builds on both targets. */
#ifndef WIN32EMU_WINDOWS_H
#define WIN32EMU_WINDOWS_H

#include "windef.h"
#include "winnt.h"
#include "winerror.h"
#include "winbase.h"
#include "winnls.h"
#include "winuser.h"
#include "wingdi.h"
#include "winreg.h"

#ifdef __cplusplus
#include <cstddef>

/* wchar_t is 32 bits wide on POSIX hosts, so the C library's wide-string routines do not apply to
   WCHAR (16 bits). These overloads give Windows code the routines it calls on WCHAR text; they sit
   beside the wchar_t versions without conflict. */
WIN32EMU_API std::size_t wcslen(const WCHAR* s);
WIN32EMU_API WCHAR* wcsncpy(WCHAR* dest, const WCHAR* src, std::size_t n);
#endif

#endif /* WIN32EMU_WINDOWS_H */
