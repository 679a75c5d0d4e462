/*
 * Starts, stops, probes and kills processes through POSIX calls and the /proc file system.
 * StartChild hands the new pid to a PosixChild, which kills and reaps it. The functions that take
 * a bare process id only send a signal or read the state, and wait for nothing.
 */
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "child_process.h"

extern char** environ;

namespace {

class PosixChild : public ChildProcess {
 public:
  explicit PosixChild(pid_t pid) : pid_(pid) {}
  ~PosixChild() override { KillAndWait(); }
  bool KillAndWait() override {
    if (pid_ <= 0) return false;
    const bool killed = kill(pid_, SIGKILL) == 0;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the pid may be given to another process; zeroing it makes a later call, the
    // destructor's included, return false without a signal.
    pid_ = 0;
    return killed;
  }

 private:
  pid_t pid_;
};

}  // namespace

std::unique_ptr<ChildProcess> StartChild(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> all{program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return nullptr;
  return std::make_unique<PosixChild>(pid);
}

bool StopProcess(unsigned long processId) { return kill(static_cast<pid_t>(processId), SIGSTOP) == 0; }

bool ProcessRuns(unsigned long processId) {
  // The state is the field after the parenthesised name; an orphan's zombie may wait for a reaper.
  std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The name may itself hold parentheses: in "12 (a) b) S 1" the last one is at index 8 and the
  // state at 10.
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

void EndProcess(unsigned long processId) { kill(static_cast<pid_t>(processId), SIGKILL); }
