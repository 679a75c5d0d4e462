// Starting the host on POSIX: a socket pair made close-on-exec, the child's end placed at descriptor 3
// of the new program and every other descriptor above 2 closed in it, so the host inherits nothing else.
// The host gets a session of its own (a terminal's Ctrl-C reaches only this process) and its own folder
// as its current one. It is started from one thread that lives as long as the process: the host's
// parent-death signal fires when the thread that started it ends, and a caller's thread may be short-lived.
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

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

// The thread every host is started from. Never destroyed: it lives as long as the process (the module
// that holds it is pinned by the proxy before its first start).
class Spawner {
 public:
  static Spawner& Get() {
    static Spawner* spawner = new Spawner;
    return *spawner;
  }
  // Runs `job` on the spawner's thread and returns when it has run.
  void Run(const std::function<void()>& job) {
    bool done = false;
    std::unique_lock<std::mutex> lock(mutex_);
    jobs_.push_back([&] {
      job();
      std::lock_guard<std::mutex> finished(mutex_);
      done = true;
      changed_.notify_all();
    });
    changed_.notify_all();
    changed_.wait(lock, [&] { return done; });
  }

 private:
  Spawner() {
    std::thread([this] { Serve(); }).detach();
  }
  void Serve() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// posix_spawn's result: 0 or the error number.
int Spawn(const std::string& program, std::vector<std::string> all, int childEnd, pid_t* pid) {
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 leaves the copy without close-on-exec; the original end keeps it and goes at exec.
  posix_spawn_file_actions_adddup2(&actions, childEnd, HOST_CHANNEL_FD);
  posix_spawn_file_actions_addclosefrom_np(&actions, HOST_CHANNEL_FD + 1);
  const std::string folder = FolderOf(program);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const int rc = posix_spawn(pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

}  // namespace

bool StartHostProcess(const std::string& program, const std::vector<std::string>& arguments,
                      unsigned int timeoutMs, std::unique_ptr<HostProcess>* process,
                      std::unique_ptr<ByteStream>* stream, std::string* error) {
  (void)timeoutMs;  // the channel is the host's from its start: nothing is waited for
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    *error = std::string("no socket pair for the channel: ") + strerror(errno);
    return false;
  }
  std::vector<std::string> all{program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  all.push_back("--channel");
  all.push_back(std::to_string(HOST_CHANNEL_FD));
  all.push_back(std::to_string(getpid()));  // the host checks that it is still this process's child
  pid_t pid = 0;
  int rc = 0;
  Spawner::Get().Run([&] { rc = Spawn(program, all, fds[1], &pid); });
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
