/* Basic Windows types for POSIX hosts: the sizes a 32-bit Windows program sees for the scalar types,
   pointer-sized message parameters, and distinct opaque handle types so that mixing them up fails to
   compile as it does with the Windows SDK. */
#ifndef WIN32EMU_WINDEF_H
#define WIN32EMU_WINDEF_H

#include <stddef.h>
#include <stdint.h>

/* Every function of the layer is exported from libwin32emu.so, even when a consumer compiles with
   hidden visibility by default. */
#define WIN32EMU_API __attribute__((visibility("default")))

/* The calling conventions only matter on 32-bit Windows. */
#define WINAPI
#define CALLBACK
#define APIENTRY
#define VOID void

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

typedef int BOOL;
typedef unsigned char BOOLEAN;
typedef BOOL* LPBOOL;
typedef unsigned char BYTE;
typedef BYTE* LPBYTE;
typedef uint16_t WORD;
typedef WORD ATOM;
typedef uint32_t DWORD;
typedef DWORD* LPDWORD;
typedef int INT;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef char CHAR;

#ifdef __cplusplus
typedef char16_t WCHAR;
#else
typedef uint16_t WCHAR;
#endif

typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef const CHAR* LPCCH;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* LPCWCH;
typedef void* LPVOID;
typedef const void* LPCVOID;

typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;

typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void* HANDLE;
#define WIN32EMU_DECLARE_HANDLE(name) struct name##__; typedef struct name##__* name
WIN32EMU_DECLARE_HANDLE(HWND);
WIN32EMU_DECLARE_HANDLE(HINSTANCE);
WIN32EMU_DECLARE_HANDLE(HKEY);
WIN32EMU_DECLARE_HANDLE(HBRUSH);
WIN32EMU_DECLARE_HANDLE(HMENU);
WIN32EMU_DECLARE_HANDLE(HICON);
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef void* HGDIOBJ;
typedef HKEY* PHKEY;

typedef INT_PTR (WINAPI* FARPROC)(void);

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT;

#endif /* WIN32EMU_WINDEF_H */
