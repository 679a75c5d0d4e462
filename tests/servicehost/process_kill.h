// Ends a process at once, as a crash or a user's kill would (process_kill_posix.cpp, _windows.cpp).
#ifndef LUMAPIJ_TESTS_SERVICEHOST_PROCESS_KILL_H
#define LUMAPIJ_TESTS_SERVICEHOST_PROCESS_KILL_H

// True when the process was told to end.
bool KillProcess(unsigned long processId);
// The exit code a process ended by KillProcess reports.
int KilledExitCode();
// The words the end reason gives for a host that wrote to an address nothing maps.
const char* AccessViolationWords();
// Lets a host started after this call end by the system's own crash, as a build without sanitizers does:
// a sanitizer's handler would end it with the sanitizer's exit code instead of the signal (POSIX).
void LetLaterHostsCrashPlainly();

#endif  // LUMAPIJ_TESTS_SERVICEHOST_PROCESS_KILL_H
