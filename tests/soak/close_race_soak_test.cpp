// eCloseApi racing dispatches, thousands of times: from the test thread while events are being
// dispatched, from inside a callback, and from inside a callback that opens again at once; every close
// followed right away by the next eOpenApi, while another thread keeps posting random events. Every
// record comes back exactly once, no callback of a session starts after its close from inside a
// callback, at most the one in progress after a close from another thread, and no reference is left.
#include <map>
#include <random>
#include <set>

#include "soak_fixture.h"

namespace soak {
namespace {

enum class CloseFrom { OtherThread, Callback, CallbackThenReopen };

// Every record that the service posted comes back exactly once: a post and the service's eCloseApi
// exclude each other, so whatever a post put into a window is queued there before the close returns.
class PostLog {
 public:
  // Posts through the service and notes the record; false when the service had no window.
  bool Post(uintptr_t wparam, const std::vector<uint8_t>& record) {
    const int id = lumapi_ctl_post_event(wparam, record.data(), record.size());
    if (id == 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(id);
    return true;
  }
  // Waits until every record is back, then checks that each came back once and nothing else did.
  ::testing::AssertionResult EveryRecordBackOnce() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int waited = 0; waited < bridge_test::kGenerousMs && !AllBack(); ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    lumapi_ledger ledger{};
    lumapi_ctl_ledger(&ledger);
    int notOnce = 0;
    for (int id : posted_) notOnce += lumapi_ctl_freed_count(id) != 1;
    if (notOnce == 0 && ledger.freed_more == 0 && ledger.unknown_frees == 0 &&
        ledger.posted == static_cast<int>(posted_.size()) && lumapi_ctl_damaged_records() == 0) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << notOnce << " of " << posted_.size()
                                         << " records not handed back exactly once; ledger: posted "
                                         << ledger.posted << ", freed more " << ledger.freed_more << ", unknown "
                                         << ledger.unknown_frees;
  }
  void Forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.clear();
  }

 private:
  bool AllBack() const {
    for (int id : posted_) {
      if (lumapi_ctl_freed_count(id) < 1) return false;
    }
    return true;
  }
  std::mutex mutex_;
  std::vector<int> posted_;
};

// Posts random events whenever it is given a budget; a post finds whatever window the service has.
class Poster {
 public:
  Poster(uint32_t seed, PostLog& log) : events_(seed), log_(log), thread_([this] { Run(); }) {}
  ~Poster() {
    stop_ = true;
    thread_.join();
  }
  void Give(int events) { budget_.fetch_add(events); }
  // Waits until the budget is spent, so that nothing is posted until the next Give.
  bool WaitIdle() {
    for (int i = 0; i < 2000000 && budget_.load() > 0; ++i) std::this_thread::yield();
    return budget_.load() <= 0;
  }

 private:
  void Run() {
    while (!stop_.load()) {
      if (budget_.load() <= 0) {
        std::this_thread::yield();
        continue;
      }
      const RandomEvent event = events_.Next();
      log_.Post(event.wparam, event.record);
      budget_.fetch_sub(1);
    }
  }
  RandomEvents events_;
  PostLog& log_;
  std::atomic<int> budget_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Who closed which session, and the callbacks that began after its close had returned.
class SessionWatch {
 public:
  void Closed(const fakejvm::Object& api, CloseFrom from) {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_[api.impl().get()] = from;
  }
  void Callback(const fakejvm::Object& api) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_.count(api.impl().get()) != 0) ++late_[api.impl().get()];
  }
  // Sessions with more late callbacks than their kind of close allows, as "closed from ...: N late".
  std::vector<std::string> Offenders() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> offenders;
    for (const auto& entry : late_) {
      const CloseFrom from = closed_.at(entry.first);
      if ((from == CloseFrom::Callback && entry.second > 0) || (from == CloseFrom::OtherThread && entry.second > 1)) {
        offenders.push_back(std::string(from == CloseFrom::Callback ? "closed from its callback: "
                                                                     : "closed from another thread: ") +
                            std::to_string(entry.second) + " callbacks after the close");
      }
    }
    return offenders;
  }

 private:
  std::mutex mutex_;
  std::map<const void*, CloseFrom> closed_;
  std::map<const void*, int> late_;
};

class CloseRaceSoakTest : public SoakTest {
 protected:
  PostLog posts;

  // Waits until the callback of `api` reports its close.
  bool WaitForCallbackClose(const fakejvm::Object& api) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, bridge_test::kGenerous, [&] { return closedInside_.count(api.impl().get()) != 0; });
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<const void*> closedInside_;
  // Per session object: which callback closes it (0: none) and how, and the callbacks so far.
  std::map<const void*, std::pair<int, CloseFrom>> closeAt_;
  std::map<const void*, int> seen_;
  std::vector<fakejvm::Object> keep_;  // the session objects, alive until the test ends
};

TEST_F(CloseRaceSoakTest, ClosesRacingDispatchesLoseNoRecordAndNoReference) {
  const int cycles = SoakCount("LUMAPIJ_SOAK_CYCLES", 1000);
  const uint32_t seed = SoakSeed();
  std::mt19937 random(seed);
  SessionWatch watch;
  std::atomic<int> closeFailures{0};

  onCallback = [&](const record_fuzz::EventShape&, fakejvm::Env&, fakejvm::Object& self, const fakejvm::Args&) {
    watch.Callback(self);
    std::pair<int, CloseFrom> plan;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto found = closeAt_.find(self.impl().get());
      if (found == closeAt_.end() || ++seen_[self.impl().get()] != found->second.first) return;
      plan = found->second;
    }
    if (Close(self) != 0) ++closeFailures;
    // A session reopened with the same object goes on calling it, rightly.
    if (plan.second == CloseFrom::Callback) watch.Closed(self, CloseFrom::Callback);
    if (plan.second == CloseFrom::CallbackThenReopen && Open(self) != 0) ++closeFailures;
    std::lock_guard<std::mutex> lock(mutex_);
    closedInside_.insert(self.impl().get());
    changed_.notify_all();
  };

  Poster poster(seed + 1, posts);
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    const CloseFrom from = static_cast<CloseFrom>(cycle % 3);
    const fakejvm::Object api = NewSoakApi();
    keep_.push_back(api);
    const int closingCallback = 1 + static_cast<int>(random() % 3);
    if (from != CloseFrom::OtherThread) {
      std::lock_guard<std::mutex> lock(mutex_);
      closeAt_[api.impl().get()] = {closingCallback, from};
    }
    ASSERT_EQ(0, Open(api)) << "cycle " << cycle;
    poster.Give(static_cast<int>(random() % 16));
    if (from == CloseFrom::OtherThread) {
      for (int spin = static_cast<int>(random() % 200); spin > 0; --spin) std::this_thread::yield();
      ASSERT_EQ(0, Close(api)) << "cycle " << cycle;
      watch.Closed(api, CloseFrom::OtherThread);
    } else {
      // Events that certainly reach Java, so that the closing callback comes (the poster's may be refused).
      for (int i = 1; i <= closingCallback; ++i) {
        // The poster's events may have brought the closing callback already; then the window is gone.
        if (!posts.Post(1, bridge_test::RecordBytes(279).Param(1, i).bytes())) {
          ASSERT_TRUE(WaitForCallbackClose(api)) << "cycle " << cycle << ": a post failed while the session was open";
        }
      }
      ASSERT_TRUE(WaitForCallbackClose(api)) << "cycle " << cycle << ": the callback never closed";
      // A reopened session is closed from here, racing its own dispatches.
      if (from == CloseFrom::CallbackThenReopen) {
        ASSERT_EQ(0, Close(api)) << "cycle " << cycle;
      }
    }
    if (cycle % 100 == 0 || cycle == cycles) {
      ASSERT_TRUE(poster.WaitIdle());
      Close(api);
      ASSERT_TRUE(WaitForEventThreadsToDetach()) << "cycle " << cycle;
      ASSERT_TRUE(posts.EveryRecordBackOnce()) << "cycle " << cycle << " (seed " << seed << ")";
      EXPECT_EQ(0u, vm.liveGlobalRefs()) << "cycle " << cycle;
      lumapi_ctl_reset();
      posts.Forget();
    }
  }
  EXPECT_EQ(std::vector<std::string>(), watch.Offenders()) << "sessions whose callbacks went on after their close";
  EXPECT_EQ(0, closeFailures.load());
  EXPECT_EQ(static_cast<size_t>(cycles), keep_.size());
}

}  // namespace
}  // namespace soak
