// The host runs in a session and process group of its own, so a terminal's Ctrl-C (SIGINT to the
// foreground process group) reaches only the process that started it, whose shutdown then closes the
// session; and its current folder is its own folder, not the starter's.
#include <limits.h>
#include <unistd.h>

#include "service_host_fixture.h"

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
