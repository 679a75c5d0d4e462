// Other processes of a test: a program started and killed as a user would, a process stopped (SIGSTOP,
// all threads suspended on Windows) as a deadlock would leave it, and whether a process still runs
// (child_process_posix.cpp, _windows.cpp).
#ifndef LUMAPIJ_TESTS_SERVICEHOST_CHILD_PROCESS_H
#define LUMAPIJ_TESTS_SERVICEHOST_CHILD_PROCESS_H

#include <memory>
#include <string>
#include <vector>

class ChildProcess {
 public:
  virtual ~ChildProcess() = default;  // kills the program if it still runs
  // Kills it at once (SIGKILL, TerminateProcess) and waits until it has ended.
  virtual bool KillAndWait() = 0;
};

// Started as a Java ProcessBuilder starts a program: it inherits every inheritable handle or descriptor.
std::unique_ptr<ChildProcess> StartChild(const std::string& program, const std::vector<std::string>& arguments);
bool StopProcess(unsigned long processId);
// False once the process has ended (a zombie has ended).
bool ProcessRuns(unsigned long processId);
// Ends a process that a failed test left behind.
void EndProcess(unsigned long processId);

#endif  // LUMAPIJ_TESTS_SERVICEHOST_CHILD_PROCESS_H
