// Many threads calling through the host at once, at random moments (the seed is printed; set
// LUMAPIJ_TEST_SEED to run one again): each call gets its own answer, a call that sleeps in the service
// holds back none of the others, and a host killed among them frees every waiting and later call with
// -9, none left waiting. A watchdog ends the program when a call hangs.
#include <atomic>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "lumapi_control.h"
#include "process_kill.h"
#include "service_host_fixture.h"
#include "watchdog.h"

namespace {

using namespace servicehost_test;

typedef int(WINAPI* HandleOperation)(int handle);

// One operation per thread, each with a status of its own, so that an answer that reaches the wrong
// caller shows in the status it returns.
struct Caller {
  const char* name;
  HandleOperation call;
};
const Caller kCallers[] = {
    {"eGetBatteryMode", eGetBatteryMode},     {"eGetSignalStrength", eGetSignalStrength},
    {"eResumeInterface", eResumeInterface},   {"eSuspendInterface", eSuspendInterface},
    {"eGetBatteryStrength", eGetBatteryStrength}, {"eGetNetworkStatus", eGetNetworkStatus},
    {"eGetRFModemStatus", eGetRFModemStatus}, {"eEnableTransmitter", eEnableTransmitter},
};
constexpr int kCallerCount = sizeof kCallers / sizeof kCallers[0];
constexpr int kStatusBase = 300;
// The slow call, its delay in the service and its status.
const char kSlow[] = "eGetSignalQuality";
constexpr int kSlowMs = 150;
constexpr int kSlowStatus = 299;

uint32_t Seed() {
  const char* fixed = std::getenv("LUMAPIJ_TEST_SEED");
  const uint32_t seed = fixed != nullptr ? static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
  std::printf("concurrent calls through the host: seed %u (LUMAPIJ_TEST_SEED=%u runs it again)\n", seed, seed);
  std::fflush(stdout);
  return seed;
}

// A random pause between calls: none, a yield or a short sleep, so that calls meet in every order.
void Pause(std::mt19937& random) {
  const unsigned pick = random() % 4;
  if (pick == 1) std::this_thread::yield();
  if (pick == 2) std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
}

class ConcurrentCalls : public ServiceHostTest {
 protected:
  void SetUp() override {
    ServiceHostTest::SetUp();
    for (int t = 0; t < kCallerCount; ++t) ASSERT_TRUE(remote_standin::SetStatus(kCallers[t].name, kStatusBase + t, -1));
    ASSERT_TRUE(remote_standin::SetStatus(kSlow, kSlowStatus, -1));
  }
};

TEST_F(ConcurrentCalls, EveryAnswerReachesItsOwnCallerAndASlowCallHoldsBackNone) {
  const uint32_t seed = Seed();
  bridge_test::Watchdog watchdog(std::chrono::milliseconds(3 * kGenerousMs), "concurrent calls, seed " + std::to_string(seed));
  ASSERT_TRUE(remote_standin::SetDelay(kSlow, kSlowMs));
  std::atomic<bool> slowInFlight{true};
  std::atomic<int> beside{0};  // fast calls that began and returned while the slow one was in flight
  std::atomic<int> wrong{0};
  std::vector<std::string> faults(kCallerCount + 1);
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    // Twice, so that fast calls meet a slow one that starts after them as well as before.
    for (int k = 0; k < 2; ++k) {
      const int status = eGetSignalQuality(k);
      if (status != kSlowStatus) faults[kCallerCount] = "the slow call returned " + std::to_string(status);
    }
    slowInFlight = false;
  });
  for (int t = 0; t < kCallerCount; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 random(seed + static_cast<uint32_t>(t));
      const int calls = 100 + static_cast<int>(random() % 200);
      for (int i = 0; i < calls; ++i) {
        Pause(random);
        const bool during = slowInFlight.load();
        if (random() % 8 == 0) {
          long long us = 0;
          const int pinged = lumapihost_ping(&us);
          if (pinged != 0 && faults[t].empty()) faults[t] = "a ping returned " + std::to_string(pinged);
          continue;
        }
        const int status = kCallers[t].call(i);
        if (status != kStatusBase + t) {
          ++wrong;
          if (faults[t].empty()) {
            faults[t] = std::string(kCallers[t].name) + " call " + std::to_string(i) + " returned " + std::to_string(status);
          }
        }
        if (during && slowInFlight.load()) ++beside;
        watchdog.Pet(kCallers[t].name);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  remote_standin::SetDelay(kSlow, 0);
  for (const auto& fault : faults) EXPECT_TRUE(fault.empty()) << fault << " (seed " << seed << ")";
  EXPECT_EQ(0, wrong.load()) << "seed " << seed;
  EXPECT_GT(beside.load(), 0) << "no fast call came and went while the slow one slept: it held them back (seed " << seed << ")";
  for (int t = 0; t < kCallerCount; ++t) {
    EXPECT_GE(remote_standin::CountCalls(kCallers[t].name), 1) << kCallers[t].name;
  }
  EXPECT_EQ(2, remote_standin::CountCalls(kSlow));
}

TEST_F(ConcurrentCalls, AHostKilledAmongThemFreesEveryWaitingAndLaterCallWithMinus9) {
  const uint32_t seed = Seed();
  bridge_test::Watchdog watchdog(std::chrono::milliseconds(3 * kGenerousMs), "killed among calls, seed " + std::to_string(seed));
  // A slow call is waiting in the host when it is killed, beside the fast ones.
  ASSERT_TRUE(remote_standin::SetDelay(kSlow, 60 * 1000));
  const unsigned long pid = lumapihost_process_id();
  ASSERT_NE(0u, pid);
  std::atomic<int> answered{0};
  std::vector<std::string> faults(kCallerCount + 1);
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    const int status = eGetSignalQuality(1);
    if (status != BRIDGE_STATUS_SERVICE_HOST_ENDED) faults[kCallerCount] = "the waiting slow call returned " + std::to_string(status);
  });
  for (int t = 0; t < kCallerCount; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 random(seed + static_cast<uint32_t>(t));
      bool ended = false;
      // Until the end and a few calls past it: every later call is -9 too, and none waits.
      int past = 0;
      for (int i = 0; past < 20; ++i) {
        if (ended) ++past;
        Pause(random);
        const int status = kCallers[t].call(i);
        watchdog.Pet(kCallers[t].name);
        if (status == kStatusBase + t && !ended) {
          ++answered;
          continue;
        }
        if (status == BRIDGE_STATUS_SERVICE_HOST_ENDED) {
          ended = true;
          continue;
        }
        if (faults[t].empty()) {
          faults[t] = std::string(kCallers[t].name) + " call " + std::to_string(i) + " returned " + std::to_string(status) +
                      (ended ? " after a -9" : "");
        }
      }
    });
  }
  // The kill at a random moment once calls flow.
  std::mt19937 random(seed);
  const int killAfter = 50 + static_cast<int>(random() % 400);
  ASSERT_TRUE(WaitUntil([&] { return answered.load() >= killAfter; }));
  ASSERT_TRUE(KillProcess(pid));
  for (auto& thread : threads) thread.join();
  for (const auto& fault : faults) EXPECT_TRUE(fault.empty()) << fault << " (seed " << seed << ")";
  EXPECT_EQ(LUMAPIHOST_ENDED, lumapihost_state());
  // The bridge's eCloseApi lets the ended host go; the next call starts a new one.
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eCloseApi());
}

}  // namespace
