#include <signal.h>
#include <sys/types.h>

#include "process_kill.h"

bool KillProcess(unsigned long processId) { return processId != 0 && kill(static_cast<pid_t>(processId), SIGKILL) == 0; }
int KilledExitCode() { return 128 + SIGKILL; }

const char* AccessViolationWords() { return "exit code 139: killed by signal 11, SIGSEGV"; }
