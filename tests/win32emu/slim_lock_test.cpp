// Slim reader/writer locks, taken exclusively: a lock made with SRWLOCK_INIT at namespace scope works
// from the start, one thread at a time holds it, a waiting thread gets it once it is released, and a
// try on a held lock fails, also for the thread that holds it (the lock is not recursive).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "test_support.h"

namespace win32emu_test {
namespace {

// Constant-initialised: no code runs for it before main, yet it can be taken at once.
SRWLOCK staticLock = SRWLOCK_INIT;

TEST(SlimLockTest, AConstantInitialisedLockIsFreeAndTakenOnce) {
  ASSERT_TRUE(TryAcquireSRWLockExclusive(&staticLock));
  EXPECT_FALSE(TryAcquireSRWLockExclusive(&staticLock)) << "not recursive";
  WinThread other([] { return TryAcquireSRWLockExclusive(&staticLock) ? 1u : 0u; });
  ASSERT_EQ(WaitForSingleObject(other.handle(), 20000), WAIT_OBJECT_0);
  DWORD tookIt = 2;
  ASSERT_TRUE(GetExitCodeThread(other.handle(), &tookIt));
  EXPECT_EQ(tookIt, 0u) << "another thread's try fails while it is held";
  ReleaseSRWLockExclusive(&staticLock);
  AcquireSRWLockExclusive(&staticLock);
  ReleaseSRWLockExclusive(&staticLock);
}

TEST(SlimLockTest, AWaitingThreadGetsTheLockWhenItIsReleased) {
  SRWLOCK lock = SRWLOCK_INIT;
  AcquireSRWLockExclusive(&lock);
  std::atomic<bool> acquired{false};
  WinThread waiter([&] {
    AcquireSRWLockExclusive(&lock);
    acquired = true;
    ReleaseSRWLockExclusive(&lock);
    return 0u;
  });
  EXPECT_EQ(WaitForSingleObject(waiter.handle(), 100), WAIT_TIMEOUT) << "took a held lock";
  EXPECT_FALSE(acquired);
  ReleaseSRWLockExclusive(&lock);
  ASSERT_EQ(WaitForSingleObject(waiter.handle(), 20000), WAIT_OBJECT_0);
  EXPECT_TRUE(acquired);
  EXPECT_TRUE(TryAcquireSRWLockExclusive(&lock)) << "free again once the waiter released it";
  ReleaseSRWLockExclusive(&lock);
}

// Many threads, many rounds: a count kept without atomics under the lock loses no increment, and no two
// holders are ever inside at once.
TEST(SlimLockTest, HoldersExcludeEachOther) {
  SRWLOCK lock = SRWLOCK_INIT;
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  long count = 0;
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  {
    std::vector<std::unique_ptr<WinThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.push_back(std::make_unique<WinThread>([&] {
        for (int i = 0; i < kRounds; ++i) {
          AcquireSRWLockExclusive(&lock);
          if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
          ++count;
          inside.fetch_sub(1);
          ReleaseSRWLockExclusive(&lock);
        }
        return 0u;
      }));
    }
  }  // each WinThread waits for its thread
  EXPECT_EQ(count, static_cast<long>(kThreads) * kRounds);
  EXPECT_EQ(overlaps.load(), 0);
}

}  // namespace
}  // namespace win32emu_test
