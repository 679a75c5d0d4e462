// Events, thread handles, thread ids and the last error.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "test_support.h"

namespace win32emu_test {
namespace {

TEST(EventTest, AnAutoResetEventReleasesOneWaitAndResets) {
  ScopedHandle event(NewEvent(false, true));
  ASSERT_NE(event.get(), nullptr);
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SetEvent(event.get()));
  EXPECT_EQ(WaitForSingleObject(event.get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(EventTest, AManualResetEventStaysSignalledUntilReset) {
  ScopedHandle event(NewEvent(true, false));
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SetEvent(event.get()));
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event.get(), INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(event.get()));
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(EventTest, AWaitOnAnUnsignalledEventTimesOut) {
  ScopedHandle event(NewEvent(false, false));
  EXPECT_EQ(WaitForSingleObject(event.get(), 30), WAIT_TIMEOUT);
}

// Each SetEvent of an auto-reset event lets exactly one of the waiting threads go.
TEST(EventTest, AnAutoResetEventWakesOneWaiterPerSignal) {
  ScopedHandle event(NewEvent(false, false));
  ScopedHandle woke(NewEvent(false, false));
  std::atomic<int> awake{0};
  auto waiter = [&] {
    WaitForSingleObject(event.get(), INFINITE);
    ++awake;
    SetEvent(woke.get());
  };
  std::thread first(waiter), second(waiter);
  ASSERT_TRUE(SetEvent(event.get()));
  ASSERT_EQ(WaitForSingleObject(woke.get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(awake.load(), 1);
  // The signal was used up by the thread it released.
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SetEvent(event.get()));
  first.join();
  second.join();
  EXPECT_EQ(awake.load(), 2);
}

TEST(ThreadTest, AThreadHandleIsSignalledWithTheExitCodeWhenTheThreadEnds) {
  ScopedHandle release(NewEvent(true, false));
  std::atomic<DWORD> idSeenInside{0};
  WinThread thread([&]() -> unsigned {
    idSeenInside = GetCurrentThreadId();
    WaitForSingleObject(release.get(), INFINITE);
    return 42;
  });
  ASSERT_NE(thread.handle(), nullptr);
  EXPECT_NE(thread.id(), 0u);
  EXPECT_NE(thread.id(), GetCurrentThreadId());
  DWORD exitCode = 0;
  ASSERT_TRUE(GetExitCodeThread(thread.handle(), &exitCode));
  EXPECT_EQ(exitCode, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread.handle(), 0), WAIT_TIMEOUT);

  ASSERT_TRUE(SetEvent(release.get()));
  EXPECT_EQ(WaitForSingleObject(thread.handle(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread.handle(), 0), WAIT_OBJECT_0) << "a thread handle stays signalled";
  ASSERT_TRUE(GetExitCodeThread(thread.handle(), &exitCode));
  EXPECT_EQ(exitCode, 42u);
  EXPECT_EQ(idSeenInside.load(), thread.id());
}

struct ReleaseAndFinish {
  HANDLE release;
  HANDLE finished;
};

unsigned WINAPI WaitForReleaseThenFinish(void* raw) {
  auto* events = static_cast<ReleaseAndFinish*>(raw);
  WaitForSingleObject(events->release, INFINITE);
  SetEvent(events->finished);
  return 0;
}

TEST(ThreadTest, AThreadHandleMayBeClosedWhileTheThreadRuns) {
  ScopedHandle release(NewEvent(true, false));
  ScopedHandle finished(NewEvent(true, false));
  ReleaseAndFinish events{release.get(), finished.get()};
  unsigned id = 0;
  HANDLE thread =
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, WaitForReleaseThenFinish, &events, 0, &id));
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(CloseHandle(thread));
  ASSERT_TRUE(SetEvent(release.get()));
  EXPECT_EQ(WaitForSingleObject(finished.get(), INFINITE), WAIT_OBJECT_0);
}

TEST(ThreadTest, EveryThreadHasItsOwnStableNonzeroId) {
  constexpr int kThreads = 8;
  std::vector<DWORD> ids(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&ids, i] {
      ids[i] = GetCurrentThreadId();
      EXPECT_EQ(GetCurrentThreadId(), ids[i]);
    });
  }
  for (auto& t : threads) t.join();
  std::set<DWORD> distinct(ids.begin(), ids.end());
  distinct.insert(GetCurrentThreadId());
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads + 1));
  EXPECT_EQ(distinct.count(0), 0u);
}

// Two threads set different errors and read them back while both are set. They meet through atomics
// only, since any Windows call may change the last error.
TEST(LastErrorTest, TheLastErrorBelongsToTheThread) {
  std::atomic<int> set{0};
  auto setAndRead = [&set](DWORD error) {
    SetLastError(error);
    ++set;
    while (set.load() < 2) {
    }
    return GetLastError();
  };
  DWORD seenByOther = 0;
  std::thread other([&] { seenByOther = setAndRead(ERROR_FILE_NOT_FOUND); });
  const DWORD seenHere = setAndRead(ERROR_MORE_DATA);
  other.join();
  EXPECT_EQ(seenByOther, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(seenHere, static_cast<DWORD>(ERROR_MORE_DATA));
}

// Every operation refuses a handle that is not of its kind or not a handle at all. (A closed handle's
// value is not used here: Windows hands the same value out again at once.)
TEST(HandleTest, OperationsRefuseHandlesTheyCannotUse) {
  ScopedHandle event(NewEvent(true, false));
  WinThread thread([]() -> unsigned { return 0; });
  ASSERT_EQ(WaitForSingleObject(thread.handle(), INFINITE), WAIT_OBJECT_0);
  // Far beyond any handle a small test program holds, on either target.
  HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7FFF0000));
  DWORD exitCode;
  struct Case {
    const char* name;
    bool (*refused)(HANDLE event, HANDLE thread, HANDLE bogus, DWORD* exitCode);
  };
  const Case cases[] = {
      {"wait on a bogus handle",
       [](HANDLE, HANDLE, HANDLE bogus, DWORD*) { return WaitForSingleObject(bogus, 0) == WAIT_FAILED; }},
      {"close a bogus handle", [](HANDLE, HANDLE, HANDLE bogus, DWORD*) { return !CloseHandle(bogus); }},
      {"set a thread handle", [](HANDLE, HANDLE thread, HANDLE, DWORD*) { return !SetEvent(thread); }},
      {"reset a bogus handle", [](HANDLE, HANDLE, HANDLE bogus, DWORD*) { return !ResetEvent(bogus); }},
      {"exit code of an event",
       [](HANDLE event, HANDLE, HANDLE, DWORD* code) { return !GetExitCodeThread(event, code); }},
      {"exit code of a bogus handle",
       [](HANDLE, HANDLE, HANDLE bogus, DWORD* code) { return !GetExitCodeThread(bogus, code); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    EXPECT_TRUE(c.refused(event.get(), thread.handle(), bogus, &exitCode));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

}  // namespace
}  // namespace win32emu_test
