// Threads: _beginthreadex, GetExitCodeThread, GetCurrentThreadId, Sleep, FreeLibraryAndExitThread.
#include <process.h>
#include <windows.h>

#include <pthread.h>
#include <setjmp.h>

#include <cerrno>
#include <chrono>
#include <limits.h>
#include <memory>
#include <thread>

#include "kernel_objects.h"
#include "thread_identity.h"

using win32emu::HandleTable;
using win32emu::ThreadObject;

namespace {

struct ThreadStart {
  std::shared_ptr<ThreadObject> thread;
  DWORD id;
  _beginthreadex_proc_type routine;
  void* argument;
};

// Where FreeLibraryAndExitThread of a thread started here goes back to: its start, below every frame of
// the module it frees. Set only while the start routine runs.
struct ExitPoint {
  jmp_buf point;
  HMODULE module;
  DWORD exitCode;
};
thread_local ExitPoint* exitPoint = nullptr;

// Runs the start routine and says what it left to free: the module of a FreeLibraryAndExitThread, or
// none when the routine returned. A frame of its own, so that nothing set between setjmp and longjmp
// lives in RunThread.
unsigned RunRoutine(const ThreadStart& start, HMODULE* moduleToFree) {
  ExitPoint exit{};
  exitPoint = &exit;
  if (setjmp(exit.point) != 0) {
    exitPoint = nullptr;
    *moduleToFree = exit.module;
    return exit.exitCode;
  }
  const unsigned exitCode = start.routine(start.argument);
  exitPoint = nullptr;
  *moduleToFree = nullptr;
  return exitCode;
}

void* RunThread(void* raw) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
  win32emu::AdoptThreadId(start->id);
  HMODULE moduleToFree = nullptr;
  const unsigned exitCode = RunRoutine(*start, &moduleToFree);
  // As on Windows, the thread's windows are gone before a wait on its handle returns; they go before
  // the module, whose window procedures they may call.
  win32emu::EndCurrentThread();
  if (moduleToFree != nullptr) FreeLibrary(moduleToFree);
  start->thread->Finish(exitCode);
  return nullptr;
}

// A pthread attribute set that is destroyed however the start ends.
class ThreadAttributes {
 public:
  ThreadAttributes() { pthread_attr_init(&attributes_); }
  ~ThreadAttributes() { pthread_attr_destroy(&attributes_); }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;
  pthread_attr_t* get() { return &attributes_; }

 private:
  pthread_attr_t attributes_;
};

}  // namespace

extern "C" uintptr_t _beginthreadex(void*, unsigned stack_size, _beginthreadex_proc_type start_address,
                                    void* arglist, unsigned initflag, unsigned* thrdaddr) {
  if (start_address == nullptr) {
    errno = EINVAL;
    return 0;
  }
  if (initflag != 0) {
    // Suspended creation is not emulated; the threads here all run at once.
    errno = EINVAL;
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
  }
  auto thread = std::make_shared<ThreadObject>();
  const DWORD id = win32emu::ReserveThreadId();
  HANDLE handle = HandleTable::Instance().Insert(thread);

  ThreadAttributes attributes;
  pthread_attr_setdetachstate(attributes.get(), PTHREAD_CREATE_DETACHED);
  if (stack_size != 0) {
    pthread_attr_setstacksize(attributes.get(), stack_size < PTHREAD_STACK_MIN ? PTHREAD_STACK_MIN : stack_size);
  }
  // The id is known before the thread runs, so code in the new thread may already rely on it.
  if (thrdaddr != nullptr) *thrdaddr = id;
  auto start = std::make_unique<ThreadStart>(ThreadStart{thread, id, start_address, arglist});
  pthread_t posixThread;
  const int failure = pthread_create(&posixThread, attributes.get(), RunThread, start.get());
  if (failure != 0) {
    HandleTable::Instance().Close(handle);
    errno = failure;
    return 0;
  }
  start.release();  // owned by the new thread now
  return reinterpret_cast<uintptr_t>(handle);
}

extern "C" BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  auto thread = HandleTable::Instance().FindAs<ThreadObject>(hThread);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (lpExitCode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpExitCode = thread->ExitCode();
  return TRUE;
}

extern "C" DWORD WINAPI GetCurrentThreadId(void) { return win32emu::CurrentThreadId(); }

extern "C" void WINAPI Sleep(DWORD dwMilliseconds) {
  if (dwMilliseconds == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
  }
}

extern "C" void WINAPI FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode) {
  if (ExitPoint* exit = exitPoint) {
    // Back to RunRoutine without unwinding: the frames in between may belong to the module, whose code
    // and unwind tables are gone once RunThread has freed it.
    exit->module = hLibModule;
    exit->exitCode = dwExitCode;
    longjmp(exit->point, 1);
  }
  // A thread that this layer did not start (the program's, a JVM's) has no start of ours to go back to:
  // it ends with pthread_exit, which unwinds the caller's frames with their unwind tables, so this is
  // safe only while another reference keeps the module loaded.
  FreeLibrary(hLibModule);
  pthread_exit(nullptr);
}
