// Many sessions one after another leave no thread and no handle behind. Windows only: the Win32 layer
// of POSIX hosts has no thread snapshot, and it never reuses a handle value, which is what shows a
// leak here (Windows hands out the lowest free handle slot).
#include <windows.h>

#include <tlhelp32.h>

#include "bridge_harness.h"

namespace {

using bridge_test::BridgeTest;
using bridge_test::PostEvent;
using bridge_test::RecordBytes;

constexpr char kInRange[] = "fire_eMsg_NetworkInRange";

int ThreadsOfThisProcess() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

// The value the next handle gets: it grows with every handle left open.
uintptr_t NextHandleValue() {
  const HANDLE probe = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  CloseHandle(probe);
  return reinterpret_cast<uintptr_t>(probe);
}

class SessionResourcesTest : public BridgeTest {};

TEST_F(SessionResourcesTest, AThousandSessionsLeaveNoThreadOrHandleBehind) {
  constexpr int kSessions = 1000;
  // Slack for what the system itself starts or opens meanwhile; a leak per session is far above it.
  constexpr int kSlack = 8;
  const fakejvm::Object api = NewApi();
  const auto session = [&](int value) {
    if (Open(api) != 0) return false;
    const size_t before = vm.callsTo(kInRange).size();
    const bool delivered = PostEvent(RecordBytes(279).Param(1, value)) != 0 && WaitForCalls(kInRange, before + 1);
    return Close(api) == 0 && delivered && WaitForEventThreadsToDetach();
  };
  // The first session makes what lasts as long as the process (the window class, the kept thread handle).
  ASSERT_TRUE(session(-1));
  const int threads = ThreadsOfThisProcess();
  ASSERT_GT(threads, 0);
  const uintptr_t handle = NextHandleValue();

  for (int i = 0; i < kSessions; ++i) {
    ASSERT_TRUE(session(i)) << "session " << i;
    vm.clearCalls();
    lumapi_ctl_reset();
  }
  // What a thread that is still ending, or the system, holds for a moment is given back soon after (seen
  // under Wine on two busy cores); a leak of a session's thread or handle stays, a thousand times over.
  const auto settled = [](auto measure, auto bound) {
    for (int i = 0; i < 300 && measure() > bound; ++i) Sleep(10);
    return measure();
  };
  EXPECT_LE(settled(ThreadsOfThisProcess, threads + kSlack), threads + kSlack);
  EXPECT_LE(settled(NextHandleValue, handle + 4 * kSlack), handle + 4 * kSlack);
  EXPECT_EQ(0u, vm.liveGlobalRefs());
}

}  // namespace
