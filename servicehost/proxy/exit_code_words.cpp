#include "exit_code_words.h"

#include <stdint.h>
#include <stdio.h>

namespace servicehost {

namespace {

enum class Kind { HOST, SIGNAL, NTSTATUS };

struct ExitCodeRow {
  Kind kind;
  uint32_t value;  // the host's code, the signal's number, or the NTSTATUS
  const char* words;
};

// The host's own codes as docs/service-host.md lists them (host_server.h's HostExitCode), the signals a
// host may be ended by, and the NTSTATUS values of a process that crashed or was ended on Windows.
constexpr ExitCodeRow kRows[] = {
    {Kind::HOST, 0, "the host ended as the proxy closed the channel"},
    {Kind::HOST, 2, "the host's command line named no channel"},
    {Kind::HOST, 3, "the service library was not found"},
    {Kind::HOST, 4, "the proxy broke the channel's rules"},
    {Kind::HOST, 5, "the host's event window could not be made"},
    {Kind::SIGNAL, 1, "SIGHUP"},
    {Kind::SIGNAL, 2, "SIGINT"},
    {Kind::SIGNAL, 3, "SIGQUIT"},
    {Kind::SIGNAL, 4, "SIGILL"},
    {Kind::SIGNAL, 5, "SIGTRAP"},
    {Kind::SIGNAL, 6, "SIGABRT"},
    {Kind::SIGNAL, 7, "SIGBUS"},
    {Kind::SIGNAL, 8, "SIGFPE"},
    {Kind::SIGNAL, 9, "SIGKILL"},
    {Kind::SIGNAL, 10, "SIGUSR1"},
    {Kind::SIGNAL, 11, "SIGSEGV"},
    {Kind::SIGNAL, 12, "SIGUSR2"},
    {Kind::SIGNAL, 13, "SIGPIPE"},
    {Kind::SIGNAL, 14, "SIGALRM"},
    {Kind::SIGNAL, 15, "SIGTERM"},
    {Kind::SIGNAL, 24, "SIGXCPU"},
    {Kind::SIGNAL, 25, "SIGXFSZ"},
    {Kind::SIGNAL, 31, "SIGSYS"},
    {Kind::NTSTATUS, 0xC0000005u, "an access violation"},
    {Kind::NTSTATUS, 0xC00000FDu, "a stack overflow"},
    {Kind::NTSTATUS, 0xC0000409u, "a fail-fast exit (a stack buffer overrun detected)"},
    {Kind::NTSTATUS, 0xC0000374u, "a corrupted heap"},
    {Kind::NTSTATUS, 0xC000001Du, "an illegal instruction"},
    {Kind::NTSTATUS, 0xC0000096u, "a privileged instruction"},
    {Kind::NTSTATUS, 0xC0000094u, "an integer division by zero"},
    {Kind::NTSTATUS, 0xC0000095u, "an integer overflow"},
    {Kind::NTSTATUS, 0xC000008Eu, "a floating-point division by zero"},
    {Kind::NTSTATUS, 0xC0000006u, "a page that could not be read in"},
    {Kind::NTSTATUS, 0xC0000135u, "a DLL that was not found"},
    {Kind::NTSTATUS, 0xC0000142u, "a DLL whose initialization failed"},
    {Kind::NTSTATUS, 0xC000013Au, "a Ctrl-C"},
    {Kind::NTSTATUS, 0xC0000017u, "no memory"},
    {Kind::NTSTATUS, 0x80000003u, "a breakpoint"},
    {Kind::NTSTATUS, 0x40010004u, "its end by a debugger"},
};

const char* Find(Kind kind, uint32_t value) {
  for (const ExitCodeRow& row : kRows) {
    if (row.kind == kind && row.value == value) return row.words;
  }
  return nullptr;
}

}  // namespace

ExitCodeSystem BuiltExitCodeSystem() {
#ifdef _WIN32
  return ExitCodeSystem::WINDOWS;
#else
  return ExitCodeSystem::POSIX;
#endif
}

std::string ExitCodeWords(int code, ExitCodeSystem system) {
  if (code == -1) return "exit code not known";
  if (const char* own = code >= 0 ? Find(Kind::HOST, static_cast<uint32_t>(code)) : nullptr) {
    return "exit code " + std::to_string(code) + ": " + own;
  }
  if (system == ExitCodeSystem::POSIX && code > 128 && code < 128 + 65) {
    const int signal = code - 128;
    const char* name = Find(Kind::SIGNAL, static_cast<uint32_t>(signal));
    return "exit code " + std::to_string(code) + ": killed by signal " + std::to_string(signal) +
           (name != nullptr ? std::string(", ") + name : std::string());
  }
  if (system == ExitCodeSystem::WINDOWS) {
    const uint32_t status = static_cast<uint32_t>(code);
    if (const char* words = Find(Kind::NTSTATUS, status)) {
      char hex[16];
      snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(status));
      return std::string("exit code ") + hex + ": " + words;
    }
  }
  return "exit code " + std::to_string(code);
}

}  // namespace servicehost
