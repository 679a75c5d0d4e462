// The proxy and its host with the stand-in service library in the folder above the test program's: each
// test starts from a running host with a fresh stand-in, and ends with every record copy handed back.
#ifndef LUMAPIJ_TESTS_SERVICEHOST_SERVICE_HOST_FIXTURE_H
#define LUMAPIJ_TESTS_SERVICEHOST_SERVICE_HOST_FIXTURE_H

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/module_paths.h"
#include "remote_standin.h"
#include "service/service_api.h"
#include "service_host_control.h"

namespace servicehost_test {

// Waits that only bound a hang; no test asserts how long anything took.
constexpr int kGenerousMs = 20000;

inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = kGenerousMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The folder of the stand-in service library: the one above this program's (bin/ beside bin/service-host/).
inline std::string StandinFolder() { return servicehost::JoinPath(servicehost::ProgramFolder(), ".."); }

// Every host that ended, as the proxy told its callback.
struct EndedHosts {
  std::mutex mutex;
  std::vector<int> exitCodes;
  std::vector<std::string> reasons;
  static EndedHosts& Get() {
    static EndedHosts hosts;
    return hosts;
  }
  static void Callback(int exitCode, const char* reason, void*) {
    std::lock_guard<std::mutex> lock(Get().mutex);
    Get().exitCodes.push_back(exitCode);
    Get().reasons.push_back(reason);
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return exitCodes.size();
  }
};

inline std::string EndReason() {
  char text[4096] = {};
  lumapihost_end_reason(text, sizeof text);
  return text;
}

class ServiceHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lumapihost_set_ended_callback(&EndedHosts::Callback, nullptr);
    lumapihost_set_service_folder(StandinFolder().c_str());
    // A host that ended in an earlier test is let go, as the bridge's eCloseApi does.
    if (lumapihost_state() == LUMAPIHOST_ENDED) eCloseApi();
    ASSERT_TRUE(remote_standin::Reset()) << "no host with the stand-in: " << EndReason();
    ASSERT_EQ(LUMAPIHOST_RUNNING, lumapihost_state());
    lumapihost_records(&recordsBefore_);
  }

  void TearDown() override {
    lumapihost_record_counts after{};
    EXPECT_TRUE(WaitUntil([&] {
      lumapihost_records(&after);
      return after.outstanding == 0;
    })) << "record copies still out: " << after.outstanding;
    EXPECT_EQ(recordsBefore_.unknown_frees, after.unknown_frees) << "an address handed back that was no copy (or twice)";
    EXPECT_EQ(after.copied - recordsBefore_.copied,
              (after.freed - recordsBefore_.freed) +
                  (after.dropped - after.not_copied - recordsBefore_.dropped + recordsBefore_.not_copied));
  }

  lumapihost_record_counts recordsBefore_{};
};

}  // namespace servicehost_test

#endif  // LUMAPIJ_TESTS_SERVICEHOST_SERVICE_HOST_FIXTURE_H
