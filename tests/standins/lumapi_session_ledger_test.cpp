// The stand-in's session ledger (how often the service was opened and closed, and whether sessions or
// calls overlapped) and the pauses that tests put into eOpenApi and eCloseApi.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "lumapi_control.h"
#include "service_api.h"

namespace {

// The stand-in only keeps the window handle; nothing is posted to it here.
HWND FakeWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5150)); }

int Open() {
  int value = OPEN_API_VALUE;
  return eOpenApi(FakeWindow(), &value);
}

lumapi_session_ledger Ledger() {
  lumapi_session_ledger ledger;
  lumapi_ctl_session_ledger(&ledger);
  return ledger;
}

// Ends whatever session a case left open, so that every case starts with none.
void CloseAll() {
  while (Ledger().open_now > 0) eCloseApi();
  lumapi_ctl_reset();
}

class SessionLedger : public ::testing::Test {
 protected:
  void SetUp() override { CloseAll(); }
  void TearDown() override { CloseAll(); }
};

enum Step { kOpen, kRefusedOpen, kClose, kReset };

struct LedgerCase {
  const char* name;
  std::vector<Step> steps;
  lumapi_session_ledger expected;  // opens, refused, closes, without, open_now, most_open, overlapping, calls
};

TEST_F(SessionLedger, CountsOpensClosesAndOverlaps) {
  const std::vector<LedgerCase> cases = {
      {"nothing", {}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"open, close", {kOpen, kClose}, {1, 0, 1, 0, 0, 1, 0, 1}},
      {"two rounds", {kOpen, kClose, kOpen, kClose}, {2, 0, 2, 0, 0, 1, 0, 1}},
      {"open twice overlaps", {kOpen, kOpen}, {2, 0, 0, 0, 2, 2, 1, 1}},
      {"close without a session", {kClose}, {0, 0, 0, 1, 0, 0, 0, 1}},
      {"close twice", {kOpen, kClose, kClose}, {1, 0, 1, 1, 0, 1, 0, 1}},
      {"a refused open opens nothing", {kRefusedOpen, kClose}, {0, 1, 0, 1, 0, 0, 0, 1}},
      {"a refused open beside an open one", {kOpen, kRefusedOpen}, {1, 1, 0, 0, 1, 1, 0, 1}},
      // A reset between rounds keeps the session that is open: its close is a close, a second open
      // still overlaps it.
      {"reset keeps the open session", {kOpen, kReset, kClose}, {0, 0, 1, 0, 0, 1, 0, 1}},
      {"open after a reset overlaps", {kOpen, kReset, kOpen}, {1, 0, 0, 0, 2, 2, 1, 1}},
      {"reset zeroes the counts", {kOpen, kClose, kClose, kReset}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const LedgerCase& c : cases) {
    SCOPED_TRACE(c.name);
    CloseAll();
    for (Step step : c.steps) {
      switch (step) {
        case kOpen: ASSERT_EQ(Open(), 0); break;
        case kRefusedOpen:
          lumapi_ctl_set_status("eOpenApi", 12, 1);
          ASSERT_EQ(Open(), 12);
          break;
        case kClose: eCloseApi(); break;
        case kReset: lumapi_ctl_reset(); break;
      }
    }
    const lumapi_session_ledger got = Ledger();
    EXPECT_EQ(got.opens, c.expected.opens);
    EXPECT_EQ(got.refused_opens, c.expected.refused_opens);
    EXPECT_EQ(got.closes, c.expected.closes);
    EXPECT_EQ(got.closes_without_session, c.expected.closes_without_session);
    EXPECT_EQ(got.open_now, c.expected.open_now);
    EXPECT_EQ(got.most_open_at_once, c.expected.most_open_at_once);
    EXPECT_EQ(got.overlapping_opens, c.expected.overlapping_opens);
    EXPECT_EQ(got.most_calls_at_once, c.expected.most_calls_at_once);
  }
}

// Waits (a generous while) until `operation` has been called `count` times, as the call log shows.
bool WaitForCalls(const char* operation, int count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (lumapi_ctl_count_calls(operation) < count) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Long enough that the checks below run well inside the pause, even on a loaded machine.
constexpr int kPauseMs = 600;

TEST_F(SessionLedger, APausedOpenTakesTheWindowOnlyAfterItsPause) {
  lumapi_ctl_set_delay("eOpenApi", kPauseMs);
  std::thread opener([] { EXPECT_EQ(Open(), 0); });
  ASSERT_TRUE(WaitForCalls("eOpenApi", 1));
  EXPECT_EQ(lumapi_ctl_event_window(), nullptr) << "still inside the pause";
  EXPECT_EQ(Ledger().opens, 0);
  opener.join();
  EXPECT_EQ(lumapi_ctl_event_window(), FakeWindow());
  EXPECT_EQ(Ledger().opens, 1);
}

TEST_F(SessionLedger, APausedCloseKeepsTheWindowDuringItsPause) {
  ASSERT_EQ(Open(), 0);
  lumapi_ctl_set_delay("eCloseApi", kPauseMs);
  std::thread closer([] { eCloseApi(); });
  ASSERT_TRUE(WaitForCalls("eCloseApi", 1));
  EXPECT_EQ(lumapi_ctl_event_window(), FakeWindow()) << "still inside the pause";
  EXPECT_EQ(Ledger().open_now, 1);
  closer.join();
  EXPECT_EQ(lumapi_ctl_event_window(), nullptr);
  EXPECT_EQ(Ledger().closes, 1);
}

TEST_F(SessionLedger, CallsThatRunAtOnceAreCounted) {
  lumapi_ctl_set_delay("eOpenApi", kPauseMs);
  std::thread first([] { Open(); });
  ASSERT_TRUE(WaitForCalls("eOpenApi", 1));
  std::thread second([] { Open(); });
  first.join();
  second.join();
  const lumapi_session_ledger got = Ledger();
  EXPECT_EQ(got.most_calls_at_once, 2);
  EXPECT_EQ(got.opens, 2);
  EXPECT_EQ(got.overlapping_opens, 1);
}

TEST_F(SessionLedger, APauseBelongsToItsOperationAndEndsWithAReset) {
  // Far longer than the bound below: a pause that still applied could not pass unseen.
  lumapi_ctl_set_delay("eOpenApi", 60000);
  const auto start = std::chrono::steady_clock::now();
  eCloseApi();  // not paused
  lumapi_ctl_reset();
  ASSERT_EQ(Open(), 0);
  lumapi_ctl_set_delay("eCloseApi", 60000);
  lumapi_ctl_set_delay("eCloseApi", 0);  // 0 takes it away again
  eCloseApi();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(Ledger().opens, 1);
  EXPECT_EQ(Ledger().closes, 1);
}

}  // namespace
