// The host runs in a session and process group of its own, so a terminal's Ctrl-C (SIGINT to the
// foreground process group) reaches only the process that started it, whose shutdown then closes the
// session; its current folder is its own folder, not the starter's; and it serves only its parent.
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "service_host_fixture.h"

extern char** environ;

namespace {

using namespace servicehost_test;

class HostSession : public ServiceHostTest {};

TEST_F(HostSession, TheHostLeadsASessionOfItsOwnInItsOwnFolder) {
  const pid_t host = static_cast<pid_t>(lumapihost_process_id());
  ASSERT_GT(host, 0);
  EXPECT_EQ(host, getsid(host));
  EXPECT_EQ(host, getpgid(host));
  EXPECT_NE(getpgid(0), getpgid(host));
  char folder[PATH_MAX] = {};
  const ssize_t n = readlink(("/proc/" + std::to_string(host) + "/cwd").c_str(), folder, sizeof folder - 1);
  ASSERT_GT(n, 0);
  char own[PATH_MAX] = {};
  ASSERT_NE(nullptr, realpath(servicehost::ProgramFolder().c_str(), own));
  EXPECT_EQ(std::string(own), std::string(folder, static_cast<size_t>(n)));
}

}  // namespace

namespace {

// The host started by hand with a channel and a starter's id: it serves only the process it is a child
// of, and exits at once for any other (a starter that had ended before the parent-death signal was set).
TEST(HostStarter, TheHostServesOnlyTheProcessThatIsItsParent) {
  struct Case {
    const char* name;
    pid_t starter;
    int exitCode;
  };
  const Case cases[] = {
      {"its parent", getpid(), 0},  // serves until the channel closes
      {"not its parent", 1, 2},     // HOST_EXIT_BAD_COMMAND_LINE, at once
  };
  const std::string host = servicehost::JoinPath(servicehost::ProgramFolder(), servicehost::HostProgramFileName());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fds[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds));
    std::vector<std::string> all{host, "--service-folder", StandinFolder(), "--channel", "3", std::to_string(c.starter)};
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, host.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    ASSERT_EQ(0, rc);
    if (c.exitCode == 0) {
      char hello[12];
      EXPECT_EQ(static_cast<ssize_t>(sizeof hello), recv(fds[0], hello, sizeof hello, MSG_WAITALL)) << "no hello";
      // The proxy's way to let a host go: the end of its writing, then whatever the host still sends.
      shutdown(fds[0], SHUT_WR);
      char rest[4096];
      while (recv(fds[0], rest, sizeof rest, 0) > 0) {
      }
    }
    close(fds[0]);
    int status = -1;
    const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(c.exitCode, WEXITSTATUS(status));
  }
}

}  // namespace
