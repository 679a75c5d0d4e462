// Starting the host on POSIX: a socket pair made close-on-exec, the child's end placed at descriptor 3
// of the new program and every other descriptor above 2 closed in it, so the host inherits nothing else.
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>

#include "host_process.h"
#include "posix_channel.h"

extern char** environ;

namespace servicehost {

namespace {

class PosixHostProcess : public HostProcess {
 public:
  explicit PosixHostProcess(pid_t pid) : pid_(pid) {}
  ~PosixHostProcess() override {
    if (!reaped_) {
      Kill();
      WaitForExit();
    }
  }
  unsigned long Id() const override { return static_cast<unsigned long>(pid_); }
  int WaitForExit() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (reaped_) return exitCode_;
    }
    int status = 0;
    pid_t r;
    do {
      r = waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    std::lock_guard<std::mutex> lock(mutex_);
    reaped_ = true;
    if (r != pid_) {
      exitCode_ = -1;
    } else if (WIFEXITED(status)) {
      exitCode_ = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      exitCode_ = 128 + WTERMSIG(status);
    } else {
      exitCode_ = -1;
    }
    return exitCode_;
  }
  void Kill() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!reaped_) kill(pid_, SIGKILL);
  }

 private:
  pid_t pid_;
  std::mutex mutex_;  // a kill never reaches a process id that was reaped (and may be reused)
  bool reaped_ = false;
  int exitCode_ = -1;
};

}  // namespace

bool StartHostProcess(const std::string& program, const std::vector<std::string>& arguments,
                      std::unique_ptr<HostProcess>* process, std::unique_ptr<ByteStream>* stream,
                      std::string* error) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    *error = std::string("no socket pair for the channel: ") + strerror(errno);
    return false;
  }
  std::vector<std::string> all{program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  all.push_back("--channel");
  all.push_back(std::to_string(HOST_CHANNEL_FD));
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(&a[0]);
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 leaves the copy without close-on-exec; the original end keeps it and goes at exec.
  posix_spawn_file_actions_adddup2(&actions, fds[1], HOST_CHANNEL_FD);
  posix_spawn_file_actions_addclosefrom_np(&actions, HOST_CHANNEL_FD + 1);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    *error = "cannot start " + program + ": " + strerror(rc);
    return false;
  }
  process->reset(new PosixHostProcess(pid));
  stream->reset(new SocketStream(fds[0]));
  return true;
}

}  // namespace servicehost
