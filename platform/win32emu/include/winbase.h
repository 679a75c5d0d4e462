/* Kernel services: the last error, events, waiting, threads, modules, the system version and text
   lengths. */
#ifndef WIN32EMU_WINBASE_H
#define WIN32EMU_WINBASE_H

#include "windef.h"
#include "winnt.h"

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259u

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u

#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *LPOSVERSIONINFOA;

/* A slim reader/writer lock, of which only the exclusive side is provided. SRWLOCK_INIT is a constant
   initialiser: a lock at namespace scope needs no code at load. Not recursive: a thread that acquires
   a lock it holds waits for ever, as on Windows. */
typedef struct _RTL_SRWLOCK {
  void* Ptr;
} SRWLOCK, *PSRWLOCK;
#define SRWLOCK_INIT {0}

#ifdef __cplusplus
extern "C" {
#endif

WIN32EMU_API void WINAPI AcquireSRWLockExclusive(PSRWLOCK SRWLock);
WIN32EMU_API BOOLEAN WINAPI TryAcquireSRWLockExclusive(PSRWLOCK SRWLock);
WIN32EMU_API void WINAPI ReleaseSRWLockExclusive(PSRWLOCK SRWLock);

WIN32EMU_API DWORD WINAPI GetLastError(void);
WIN32EMU_API void WINAPI SetLastError(DWORD dwErrCode);

WIN32EMU_API HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset,
                                        BOOL bInitialState, LPCSTR lpName);
WIN32EMU_API BOOL WINAPI SetEvent(HANDLE hEvent);
WIN32EMU_API BOOL WINAPI ResetEvent(HANDLE hEvent);
WIN32EMU_API DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
WIN32EMU_API BOOL WINAPI CloseHandle(HANDLE hObject);

WIN32EMU_API BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
WIN32EMU_API DWORD WINAPI GetCurrentThreadId(void);
WIN32EMU_API void WINAPI Sleep(DWORD dwMilliseconds);

WIN32EMU_API HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
WIN32EMU_API FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
WIN32EMU_API BOOL WINAPI FreeLibrary(HMODULE hLibModule);
WIN32EMU_API BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);
/* Only with GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS (the name is an address) or a null name. */
WIN32EMU_API BOOL WINAPI GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule);
/* Frees the module and ends the calling thread, which never returns into the module: on a thread
   started by _beginthreadex it goes straight back to the layer's own thread start, without unwinding
   the frames in between (they must hold nothing that needs destroying), and the module reference is
   dropped there, once no code of the module runs on the thread any more. */
WIN32EMU_API __attribute__((noreturn)) void WINAPI FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode);
WIN32EMU_API DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

WIN32EMU_API BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);

WIN32EMU_API int WINAPI lstrlenA(LPCSTR lpString);
WIN32EMU_API int WINAPI lstrlenW(LPCWSTR lpString);

#ifdef __cplusplus
}
#endif

#endif /* WIN32EMU_WINBASE_H */
