// Opening and closing raced from several threads, with the service stand-in slowed so that the moments
// between a call's steps are wide: no call hangs (a watchdog ends the program otherwise), two objects'
// opens never both succeed, the service never has two sessions or two open/close calls at once (its
// session ledger), and a session opened while an old close ends survives it.
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "service_api.h"
#include "soak_fixture.h"
#include "watchdog.h"

namespace soak {
namespace {

using bridge_test::PostEvent;
using bridge_test::RecordBytes;
using bridge_test::Watchdog;

constexpr char kInRange[] = "fire_eMsg_NetworkInRange";
// No single call takes anywhere near this long unless it hangs.
constexpr std::chrono::milliseconds kHangBound{60000};

// Two threads start a step together.
class Barrier {
 public:
  explicit Barrier(int parties) : parties_(parties) {}
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    const int round = round_;
    if (++arrived_ == parties_) {
      arrived_ = 0;
      ++round_;
      changed_.notify_all();
      return;
    }
    changed_.wait(lock, [&] { return round_ != round; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  const int parties_;
  int arrived_ = 0;
  int round_ = 0;
};

class SessionRaceTest : public SoakTest {
 protected:
  static lumapi_session_ledger Ledger() {
    lumapi_session_ledger ledger{};
    lumapi_ctl_session_ledger(&ledger);
    return ledger;
  }

  // The service's view: one session at a time, opened and closed in turn, one call of eOpenApi or
  // eCloseApi at a time, and `open` sessions open now.
  static ::testing::AssertionResult ServiceSawOneSessionAtATime(int open) {
    const lumapi_session_ledger l = Ledger();
    if (l.overlapping_opens == 0 && l.most_open_at_once <= 1 && l.most_calls_at_once <= 1 &&
        l.closes_without_session == 0 && l.open_now == open) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "service ledger: opens " << l.opens << ", closes " << l.closes
                                         << ", overlapping opens " << l.overlapping_opens << ", most open at once "
                                         << l.most_open_at_once << ", most calls at once " << l.most_calls_at_once
                                         << ", closes without a session " << l.closes_without_session
                                         << ", open now " << l.open_now << " (expected " << open << ")";
  }

  // An event reaches `api`, and only it.
  ::testing::AssertionResult DeliversTo(const fakejvm::Object& api) {
    std::atomic<bool> heard{false};
    std::atomic<bool> wrong{false};
    onCallback = [&](const record_fuzz::EventShape&, fakejvm::Env&, fakejvm::Object& self, const fakejvm::Args&) {
      (self == api ? heard : wrong) = true;
    };
    const bool posted = PostEvent(RecordBytes(279).Param(1, 77)) != 0;
    const bool arrived = posted && vm.waitFor([&] { return heard.load() || wrong.load(); }, bridge_test::kGenerous);
    onCallback = nullptr;
    if (!posted) return ::testing::AssertionFailure() << "the service has no window: the session is gone";
    if (!arrived) return ::testing::AssertionFailure() << "the event never reached Java";
    if (wrong) return ::testing::AssertionFailure() << "the event reached another object";
    return ::testing::AssertionSuccess();
  }

  static int Rounds(int fallback) { return SoakCount("LUMAPIJ_RACE_ROUNDS", fallback); }
};

// One thread keeps opening while another keeps closing, with no pause, 1 ms or 10 ms between closes:
// every open returns (it never waits for a signal that a close may already have used up), and the
// service sees one session at a time.
TEST_F(SessionRaceTest, AnOpenerAndACloserNeverHang) {
  const int rounds = Rounds(300);
  lumapi_ctl_set_delay("eOpenApi", 1);
  lumapi_ctl_set_delay("eCloseApi", 1);
  // Until the service has been opened this often: most opens find the session open and change nothing.
  struct Case {
    int pauseMs;
    int sessions;
  } const cases[] = {{0, rounds}, {1, rounds / 10 + 1}, {10, rounds / 60 + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("closes " + std::to_string(c.pauseMs) + " ms apart");
    const int pauseMs = c.pauseMs;
    const fakejvm::Object api = NewSoakApi();
    Watchdog watchdog(kHangBound, "opener racing a closer");
    std::atomic<bool> opening{true};
    std::atomic<int> failedOpens{0};
    const int target = Ledger().opens + c.sessions;
    std::thread opener([&] {
      fakejvm::AttachedThread attached(vm, "opener");
      for (long round = 0; Ledger().opens < target; ++round) {
        watchdog.Pet("eOpenApi, round " + std::to_string(round));
        if (Open(api) != 0) ++failedOpens;
      }
      opening = false;
    });
    std::thread closer([&] {
      fakejvm::AttachedThread attached(vm, "closer");
      while (opening.load()) {
        Close(api);
        if (pauseMs > 0) Sleep(static_cast<DWORD>(pauseMs));
      }
    });
    opener.join();
    closer.join();
    EXPECT_EQ(0, failedOpens.load()) << "an open of the only object failed";
    watchdog.Pet("the last eCloseApi");
    Close(api);
    ASSERT_TRUE(WaitForEventThreadsToDetach());
    EXPECT_TRUE(ServiceSawOneSessionAtATime(0));
    EXPECT_TRUE(bridge_test::EveryRecordHandedBackOnce());
  }
}

// Two objects open at the same moment, the service slow to accept: exactly one open succeeds, the other
// hears -8, the winner's session delivers, and the service never had two sessions.
TEST_F(SessionRaceTest, OfTwoObjectsOpeningAtOnceExactlyOneWins) {
  const int rounds = Rounds(300) / 10 + 5;
  lumapi_ctl_set_delay("eOpenApi", 20);
  Watchdog watchdog(kHangBound, "two openers");
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fakejvm::Object first = NewSoakApi();
    const fakejvm::Object second = NewSoakApi();
    Barrier barrier(2);
    jint statuses[2] = {-100, -100};
    std::vector<std::thread> openers;
    for (int i = 0; i < 2; ++i) {
      openers.emplace_back([&, i] {
        fakejvm::AttachedThread attached(vm, "opener " + std::to_string(i));
        barrier.Wait();
        statuses[i] = Open(i == 0 ? first : second);
      });
    }
    watchdog.Pet("two eOpenApi, round " + std::to_string(round));
    for (std::thread& opener : openers) opener.join();
    const int winners = (statuses[0] == 0) + (statuses[1] == 0);
    ASSERT_EQ(1, winners) << "statuses " << statuses[0] << " and " << statuses[1];
    EXPECT_TRUE(statuses[0] == BRIDGE_STATUS_OPEN_FOR_OTHER_OBJECT ||
                statuses[1] == BRIDGE_STATUS_OPEN_FOR_OTHER_OBJECT);
    const fakejvm::Object& winner = statuses[0] == 0 ? first : second;
    const fakejvm::Object& loser = statuses[0] == 0 ? second : first;
    ASSERT_TRUE(ServiceSawOneSessionAtATime(1));
    ASSERT_TRUE(DeliversTo(winner));
    EXPECT_EQ(0, CloseOwn(loser)) << "the loser's close() ends nothing";
    ASSERT_TRUE(DeliversTo(winner));
    watchdog.Pet("eCloseApi, round " + std::to_string(round));
    EXPECT_EQ(0, Close(winner));
    ASSERT_TRUE(WaitForEventThreadsToDetach()) << "a thread of the losing open is left running";
    ASSERT_TRUE(ServiceSawOneSessionAtATime(0));
    ASSERT_TRUE(bridge_test::EveryRecordHandedBackOnce());
  }
}

// A close of one object's session, slowed inside the service, while another object opens: the open
// happens before or after the close, never in the middle, and a session opened after the close is not
// ended by it (the close acts on its own session only). The new open starts at a random moment of the
// close, from not at all to well after it.
TEST_F(SessionRaceTest, ASessionOpenedAroundAnOldCloseSurvivesIt) {
  const int rounds = Rounds(300) / 3 + 10;
  const uint32_t seed = SoakSeed();
  std::mt19937 random(seed);
  lumapi_ctl_set_delay("eCloseApi", 2);
  Watchdog watchdog(kHangBound, "an open around a close");
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    const fakejvm::Object old = NewSoakApi();
    const fakejvm::Object next = NewSoakApi();
    ASSERT_EQ(0, Open(old));
    const int closesBefore = ServiceCalls("eCloseApi");
    const int spins = static_cast<int>(random() % 4000);
    jint opened = -100;
    watchdog.Pet("eCloseApi and eOpenApi, round " + std::to_string(round));
    std::thread opener([&] {
      fakejvm::AttachedThread attached(vm, "opener");
      // Once the close has reached the service (it pauses there), plus a random while.
      while (ServiceCalls("eCloseApi") == closesBefore) std::this_thread::yield();
      for (int i = 0; i < spins; ++i) std::this_thread::yield();
      opened = Open(next);
    });
    std::thread closer([&] {
      fakejvm::AttachedThread attached(vm, "closer");
      Close(old);
    });
    closer.join();
    opener.join();
    ASSERT_EQ(0, opened) << "the open after the close failed";
    ASSERT_TRUE(DeliversTo(next)) << "the close ended the next session";
    ASSERT_TRUE(ServiceSawOneSessionAtATime(1));
    ASSERT_EQ(0, Close(next));
    ASSERT_TRUE(WaitForEventThreadsToDetach());
    ASSERT_TRUE(bridge_test::EveryRecordHandedBackOnce());
  }
}

// Opens that the service refuses or accepts at random, one right after another, the opener holding a
// lock that the listener takes during some of them (docs/threading.md allows it), and the accepted
// sessions' events arriving while it holds it: a refused open never waits for its new event thread, so
// the refused sessions' threads end by themselves while the next sessions open, deliver and close;
// nothing hangs, every thread ends, each record is handed back once, and the service sees one session
// at a time. (That a refused open returns while its thread is inside the listener is shown with a
// service that posts while it opens: servicehost_fake_host_test.)
TEST_F(SessionRaceTest, RefusedOpensNeverWaitForTheirThreadAndLoseNoRecord) {
  const int rounds = Rounds(300) + 10;
  const uint32_t seed = SoakSeed();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mutex listenerLock;
  std::atomic<int> heard{0};
  onCallback = [&](const record_fuzz::EventShape&, fakejvm::Env&, fakejvm::Object&, const fakejvm::Args&) {
    std::lock_guard<std::mutex> lock(listenerLock);
    ++heard;
  };
  Watchdog watchdog(kHangBound, "refused opens with a listener's lock");
  const fakejvm::Object api = NewSoakApi();
  int refused = 0;
  int posted = 0;
  for (int round = 0; round < rounds; ++round) {
    const bool refuse = random() % 2 == 0;
    const bool holdLock = random() % 2 == 0;
    const int events = static_cast<int>(random() % 4);
    watchdog.Pet("eOpenApi, round " + std::to_string(round));
    if (refuse) lumapi_ctl_set_status("eOpenApi", 6, 1);
    std::unique_lock<std::mutex> lock(listenerLock, std::defer_lock);
    if (holdLock) lock.lock();
    const jint status = Open(api);
    if (refuse) {
      ASSERT_EQ(6, status) << "round " << round;
      ++refused;
      continue;
    }
    ASSERT_EQ(0, status) << "round " << round;
    for (int i = 0; i < events; ++i) posted += PostEvent(RecordBytes(279).Param(1, i)) != 0 ? 1 : 0;
    if (holdLock && random() % 2 == 0) lock.unlock();
    watchdog.Pet("eCloseApi, round " + std::to_string(round));
    ASSERT_EQ(0, Close(api));
  }
  // Closed sessions' threads may still be in the listener: it is taken away only once they have ended.
  ASSERT_TRUE(WaitForEventThreadsToDetach()) << "a refused session's thread is left running";
  onCallback = nullptr;
  EXPECT_TRUE(ServiceSawOneSessionAtATime(0));
  EXPECT_TRUE(bridge_test::EveryRecordHandedBackOnce());
  EXPECT_GT(refused, 0);
  EXPECT_LE(heard.load(), posted);
}

}  // namespace
}  // namespace soak
