#include <windows.h>

#include "process_kill.h"

namespace {
constexpr UINT kKilledCode = 0xDEAD;
}

bool KillProcess(unsigned long processId) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(processId));
  if (process == nullptr) return false;
  const bool ok = TerminateProcess(process, kKilledCode) != 0;
  CloseHandle(process);
  return ok;
}
int KilledExitCode() { return static_cast<int>(kKilledCode); }

const char* AccessViolationWords() { return "exit code 0xC0000005: an access violation"; }

void LetLaterHostsCrashPlainly() {}  // no sanitizer there
