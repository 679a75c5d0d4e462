// Passwords and secrets do not linger in freed memory: every buffer that carried a text of eChangePassword,
// eAuthenticate or eLogon holds only zeros when it is released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocator_hooks.h"
#include "natives_fixture.h"

namespace natives_test {
namespace {

TEST_F(NativesTest, EveryBufferOfASecretIsZeroWhenReleased) {
  const struct {
    const char* native;
    std::vector<std::u16string> secrets;
  } cases[] = {
      {"eChangePassword", {u"old-secret", u"new-secret"}},
      {"eChangePassword", {u"", u"x"}},
      {"eAuthenticate", {u"user", u"pass\u00e9word"}},
      {"eLogon", {u"user", u"password", u"domain", u"token \U0001F511"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.native);
    lumapi_ctl_reset();
    std::vector<JavaArg> args;
    for (const std::u16string& secret : c.secrets) args.push_back(String(secret));

    allocator_hooks::StartWatching();
    Call(c.native, args);
    const std::vector<allocator_hooks::ReleasedBlock> releases = allocator_hooks::StopWatching();

    const std::vector<LoggedCall> calls = LoggedCalls();
    ASSERT_EQ(1u, calls.size());
    ASSERT_EQ(c.secrets.size(), calls[0].args.size());
    for (size_t i = 0; i < c.secrets.size(); ++i) {
      SCOPED_TRACE("text " + std::to_string(i + 1));
      const int64_t address = calls[0].args[i].value;
      ASSERT_NE(0, address);
      const allocator_hooks::ReleasedBlock* release =
          allocator_hooks::LastReleaseOf(releases, static_cast<std::intptr_t>(address));
      ASSERT_NE(nullptr, release) << "the buffer given to the service was not released by the native";
      EXPECT_TRUE(release->allZero) << "the buffer still held its text when it was released";
    }
  }
}

}  // namespace
}  // namespace natives_test
