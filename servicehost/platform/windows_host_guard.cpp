// The host on Windows: a crash ends the process (no error dialog keeps it alive, no report window
// waits), DLLs are never looked for in the current folder, and the command line is read wide.
#include <windows.h>

#include <shellapi.h>

#include <memory>

#include "host_guard.h"
#include "windows_text.h"

namespace servicehost {

namespace {

constexpr DWORD kWerFaultReportingNoUi = 0x20;  // WER_FAULT_REPORTING_NO_UI
typedef HRESULT(WINAPI* WerSetFlagsFunction)(DWORD);

// An exception nothing handled ends the host at once with the exception's code as its exit code (the
// proxy says it in words), before the system's last chance: a debugger named in AeDebug (Wine starts
// winedbg there; Windows may ask a JIT debugger) would otherwise hold the crashed host.
LONG WINAPI EndOnUnhandledException(EXCEPTION_POINTERS* exception) {
  const DWORD code = exception != nullptr && exception->ExceptionRecord != nullptr
                         ? exception->ExceptionRecord->ExceptionCode
                         : static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION);
  TerminateProcess(GetCurrentProcess(), code);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void GuardHostProcess() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  // Looked up: not every system (nor Wine) has it.
  if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
    if (auto setFlags = reinterpret_cast<WerSetFlagsFunction>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "WerSetFlags")))) {
      setFlags(kWerFaultReportingNoUi);
    }
  }
  SetUnhandledExceptionFilter(&EndOnUnhandledException);
  SetDllDirectoryW(L"");
}

std::vector<std::string> HostArguments(int, char**) {
  std::vector<std::string> out;
  int count = 0;
  struct Free {
    void operator()(LPWSTR* p) const { LocalFree(p); }
  };
  std::unique_ptr<LPWSTR, Free> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!arguments) return out;
  for (int i = 1; i < count; ++i) out.push_back(Utf8(arguments.get()[i], wcslen(arguments.get()[i])));
  return out;
}

}  // namespace servicehost
