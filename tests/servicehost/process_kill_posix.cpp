#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>

#include <string>

#include "process_kill.h"

bool KillProcess(unsigned long processId) { return processId != 0 && kill(static_cast<pid_t>(processId), SIGKILL) == 0; }
int KilledExitCode() { return 128 + SIGKILL; }

const char* AccessViolationWords() { return "exit code 139: killed by signal 11, SIGSEGV"; }

void LetLaterHostsCrashPlainly() {
  for (const char* name : {"TSAN_OPTIONS", "ASAN_OPTIONS"}) {
    const char* value = getenv(name);
    const std::string options = value != nullptr && *value != '\0' ? std::string(value) + ":" : std::string();
    setenv(name, (options + "handle_segv=0").c_str(), 1);
  }
}
