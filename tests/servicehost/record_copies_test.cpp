// The proxy's copies of event records are bounded: past the bytes allowed outstanding a record is not
// copied and is counted as dropped, said once for each run of refusals; a copy handed back makes room
// again; nothing is freed twice and nothing is lost without a count, also when threads copy and hand
// back at once.
#include <gtest/gtest.h>

#include <stdio.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "record_copies.h"
#include "watchdog.h"

namespace servicehost {
namespace {

std::vector<uint8_t> Bytes(size_t length) { return std::vector<uint8_t>(length, 0x5A); }

TEST(RecordCopies, DefaultBoundIsSixteenMebibytes) {
  RecordCopies copies;
  const std::vector<uint8_t> record = Bytes(1u << 16);
  std::vector<void*> made;
  // 256 records of 64 KiB fill the bound exactly; the next one is refused.
  for (int i = 0; i < 256; ++i) {
    void* copy = copies.Make(record.data(), record.size(), static_cast<uint64_t>(i));
    ASSERT_NE(nullptr, copy) << "record " << i;
    made.push_back(copy);
  }
  EXPECT_EQ(nullptr, copies.Make(record.data(), record.size(), 999));
  EXPECT_EQ(size_t{16} << 20, copies.OutstandingBytes());
  for (void* copy : made) EXPECT_TRUE(copies.Free(copy));
  EXPECT_EQ(0u, copies.OutstandingBytes());
}

TEST(RecordCopies, PastTheBoundRecordsAreCountedAsDroppedAndSaidOnce) {
  struct Step {
    const char* what;
    size_t length;      // 0: hand back the oldest copy still out
    bool copied;        // for a record: whether it was copied
    bool noticeAfter;   // whether a notice is due after the step
  };
  // A bound of 100 bytes.
  const Step steps[] = {
      {"40 bytes", 40, true, false},
      {"50 bytes more", 50, true, false},
      {"exactly to the bound", 10, true, false},
      {"one byte past it", 1, false, true},
      {"still full: refused, not said again", 20, false, false},
      {"hand back 40: 60 out, not below half", 0, false, false},
      {"room for 40 again", 40, true, false},
      {"full again: refused, still the same run", 1, false, false},
      {"hand back 50", 0, false, false},
      {"hand back 10: 40 out, below half", 0, false, false},
      {"60 fits", 60, true, false},
      {"a new run of refusals is said again", 1, false, true},
      {"a record longer than the bound itself", 101, false, false},
  };
  RecordCopies copies(100);
  std::vector<void*> out;
  int expectedDropped = 0, expectedCopied = 0, expectedFreed = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.length == 0) {
      ASSERT_FALSE(out.empty());
      EXPECT_TRUE(copies.Free(out.front()));
      out.erase(out.begin());
      ++expectedFreed;
    } else {
      const std::vector<uint8_t> record = Bytes(step.length);
      void* copy = copies.Make(record.data(), record.size(), 1);
      EXPECT_EQ(step.copied, copy != nullptr);
      if (copy != nullptr) {
        out.push_back(copy);
        ++expectedCopied;
      } else {
        ++expectedDropped;
      }
    }
    EXPECT_EQ(step.noticeAfter, copies.TakeOverflowNotice());
    EXPECT_LE(copies.OutstandingBytes(), 100u);
    const lumapihost_record_counts counts = copies.Counts();
    EXPECT_EQ(expectedCopied, counts.copied);
    EXPECT_EQ(expectedDropped, counts.dropped);
    EXPECT_EQ(expectedDropped, counts.not_copied);
    EXPECT_EQ(expectedFreed, counts.freed);
    EXPECT_EQ(static_cast<int>(out.size()), counts.outstanding);
  }
  // A copy handed back twice is freed once: the second is an address the proxy no longer knows.
  void* last = out.back();
  out.pop_back();
  EXPECT_TRUE(copies.Free(last));
  EXPECT_FALSE(copies.Free(last));
  EXPECT_EQ(1, copies.Counts().unknown_frees);
  for (void* copy : out) EXPECT_TRUE(copies.Free(copy));
  EXPECT_EQ(0u, copies.OutstandingBytes());
}

TEST(RecordCopies, DroppedCopiesMakeRoomAndCountOnce) {
  RecordCopies copies(64);
  const std::vector<uint8_t> record = Bytes(64);
  void* copy = copies.Make(record.data(), record.size(), 1);
  ASSERT_NE(nullptr, copy);
  copies.Drop(copy);  // not posted: the bridge never sees it
  EXPECT_EQ(0u, copies.OutstandingBytes());
  EXPECT_FALSE(copies.Free(copy));
  void* again = copies.Make(record.data(), record.size(), 2);
  EXPECT_NE(nullptr, again);
  const lumapihost_record_counts counts = copies.Counts();
  EXPECT_EQ(2, counts.copied);
  EXPECT_EQ(1, counts.dropped);
  EXPECT_EQ(0, counts.not_copied);
  EXPECT_EQ(1, counts.outstanding);
  EXPECT_EQ(1, counts.unknown_frees);
  copies.Free(again);
}

// Threads copy records of random sizes and hand them back in random order while others do the same:
// the bytes out never pass the bound and every record is copied and freed once, or dropped.
TEST(RecordCopies, RaceOfCopiesAndHandBacksKeepsTheBoundAndTheCounts) {
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  printf("seed %u\n", seed);
  bridge_test::Watchdog watchdog(std::chrono::seconds(60), "the race of record copies");
  constexpr size_t kBound = 4096;
  constexpr int kThreads = 6, kRecords = 3000;
  RecordCopies copies(kBound);
  std::atomic<bool> overBound{false};
  std::atomic<int> made{0}, refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 random(seed + static_cast<unsigned>(t));
      std::vector<void*> held;
      for (int i = 0; i < kRecords; ++i) {
        const std::vector<uint8_t> record = Bytes(1 + random() % 600);
        if (void* copy = copies.Make(record.data(), record.size(), static_cast<uint64_t>(i))) {
          held.push_back(copy);
          ++made;
        } else {
          ++refused;
        }
        if (copies.OutstandingBytes() > kBound) overBound = true;
        while (!held.empty() && random() % 3 == 0) {
          const size_t at = random() % held.size();
          if (!copies.Free(held[at])) overBound = true;  // a copy of ours not known: as bad
          held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
        }
      }
      for (void* copy : held) copies.Free(copy);
    });
  }
  for (std::thread& thread : threads) thread.join();
  watchdog.Pet("done");
  EXPECT_FALSE(overBound.load()) << "seed " << seed;
  const lumapihost_record_counts counts = copies.Counts();
  EXPECT_EQ(kThreads * kRecords, made.load() + refused.load());
  EXPECT_EQ(made.load(), counts.copied) << "seed " << seed;
  EXPECT_EQ(made.load(), counts.freed) << "seed " << seed;
  EXPECT_EQ(refused.load(), counts.dropped) << "seed " << seed;
  EXPECT_EQ(refused.load(), counts.not_copied) << "seed " << seed;
  EXPECT_EQ(0, counts.outstanding);
  EXPECT_EQ(0, counts.unknown_frees);
  EXPECT_EQ(0u, copies.OutstandingBytes());
}

// The proxy's reader makes runs of copies without the lock (small ones into blocks that hand-backs left
// behind) and admits each run at once, while the bridge's thread hands copies back: the bound holds at
// every moment, every copy keeps its own bytes until it is handed back (a block given out twice would
// show), and every record is copied and freed once or dropped, with its count.
TEST(RecordCopies, RunsAdmittedWhileOthersHandBackKeepTheBoundTheBytesAndTheCounts) {
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  printf("seed %u\n", seed);
  bridge_test::Watchdog watchdog(std::chrono::seconds(60), "runs of record copies against hand-backs");
  constexpr size_t kBound = 8192;
  constexpr int kRuns = 3000, kFreers = 3;
  RecordCopies copies(kBound);
  std::mutex mutex;
  std::vector<RecordCopies::Prepared> posted;  // admitted, not yet handed back
  std::atomic<bool> making{true}, wrong{false};
  std::atomic<int> admitted{0}, refused{0}, freed{0};
  const auto intact = [](const RecordCopies::Prepared& p) {
    const uint8_t* bytes = static_cast<const uint8_t*>(p.copy);
    for (size_t i = 0; i < p.length; ++i) {
      if (bytes[i] != static_cast<uint8_t>(p.tag)) return false;
    }
    return true;
  };
  std::thread maker([&] {
    std::mt19937 random(seed);
    RecordCopies::Blocks blocks;
    std::vector<RecordCopies::Prepared> run;
    for (int r = 0; r < kRuns; ++r) {
      run.clear();
      const int count = 1 + static_cast<int>(random() % 40);
      for (int i = 0; i < count; ++i) {
        // Mostly small records, now and then one too large for a block.
        const size_t length = random() % 8 == 0 ? 300 + random() % 700 : 1 + random() % 200;
        const uint8_t fill = static_cast<uint8_t>(random());
        const std::vector<uint8_t> record(length, fill);
        run.push_back(RecordCopies::Prepare(record.data(), length, static_cast<uint64_t>(r), fill, &blocks));
      }
      const size_t in = copies.Admit(run.data(), run.size(), &blocks);
      admitted += static_cast<int>(in);
      refused += static_cast<int>(run.size() - in);
      if (copies.OutstandingBytes() > kBound) wrong = true;
      std::lock_guard<std::mutex> lock(mutex);
      posted.insert(posted.end(), run.begin(), run.begin() + static_cast<std::ptrdiff_t>(in));
    }
    copies.Return(&blocks);
    making = false;
  });
  std::vector<std::thread> freers;
  for (int t = 0; t < kFreers; ++t) {
    freers.emplace_back([&, t] {
      std::mt19937 random(seed + 1 + static_cast<unsigned>(t));
      for (;;) {
        RecordCopies::Prepared p{};
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (posted.empty() && !making.load()) return;
          if (!posted.empty()) {
            const size_t at = random() % posted.size();
            p = posted[at];
            posted[at] = posted.back();
            posted.pop_back();
          }
        }
        if (p.copy == nullptr) {
          std::this_thread::yield();
          continue;
        }
        if (!intact(p) || !copies.Free(p.copy)) wrong = true;
        ++freed;
      }
    });
  }
  maker.join();
  for (std::thread& freer : freers) freer.join();
  watchdog.Pet("done");
  EXPECT_FALSE(wrong.load()) << "seed " << seed;
  const lumapihost_record_counts counts = copies.Counts();
  EXPECT_GT(refused.load(), 0) << "the bound was never reached: the race tests less than it says";
  EXPECT_EQ(admitted.load(), counts.copied) << "seed " << seed;
  EXPECT_EQ(admitted.load(), freed.load()) << "seed " << seed;
  EXPECT_EQ(admitted.load(), counts.freed) << "seed " << seed;
  EXPECT_EQ(refused.load(), counts.dropped) << "seed " << seed;
  EXPECT_EQ(refused.load(), counts.not_copied) << "seed " << seed;
  EXPECT_EQ(0, counts.outstanding);
  EXPECT_EQ(0, counts.unknown_frees);
  EXPECT_EQ(0u, copies.OutstandingBytes());
}

}  // namespace
}  // namespace servicehost
