// The process's trace client when making it throws. The constructor builds texts; it copes with
// std::bad_alloc itself, but whatever else leaves it (std::length_error, say) reaches the one-time
// guard, which must then end in a definite state (failed, for the rest of this load: no client, no
// waiting), keep the exception from leaving MakeProcessTraceClient (it would leave JNI_OnLoad), and let
// the next JNI_OnLoad try again. The bridge's pieces are linked into this
// program, so its allocation functions (throwing_allocator.cpp) are theirs. A program of its own, so
// that it starts with the client not made.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <new>
#include <thread>
#include <vector>

#include "throwing_allocator.h"
#include "trace/trace_client.h"

namespace {

// Runs `use` on a thread of its own and waits a generous while; a guard stuck in "making" would make it
// spin for ever, which ends the program as a failure instead of a hang.
const TraceClient* WithinBound(const TraceClient* (*use)()) {
  auto result = std::make_shared<std::promise<const TraceClient*>>();
  std::future<const TraceClient*> done = result->get_future();
  std::thread([result, use] { result->set_value(use()); }).detach();
  if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the trace client's guard never settled";
    std::fflush(nullptr);
    std::_Exit(1);
  }
  return done.get();
}

TEST(TraceGuard, AThrowingConstructorLeavesTheClientFailedUntilTheNextJniOnLoad) {
  throwing_allocator::Arm();
  bool threw = false;
  try {
    MakeProcessTraceClient();  // what JNI_OnLoad calls
  } catch (...) {
    threw = true;
  }
  throwing_allocator::Disarm();
  EXPECT_FALSE(threw) << "an exception left MakeProcessTraceClient";

  // Failed for this load: every use, on any thread, gets no client at once, and does not try again.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(nullptr, WithinBound([] { return ProcessTraceClient(); })) << "use " << i;
  }

  // The next JNI_OnLoad (a JVM calls it once per load) tries again, and makes it.
  const TraceClient* made = WithinBound([] {
    MakeProcessTraceClient();
    return ProcessTraceClient();
  });
  ASSERT_NE(nullptr, made);
  EXPECT_NE(nullptr, made->module());
  DestroyProcessTraceClient();
  EXPECT_EQ(nullptr, ProcessTraceClient());
}

// Without JNI_OnLoad the first use makes the client; when that throws, the use gets null, the exception
// stays inside, and later uses do not wait.
TEST(TraceGuard, AThrowingFirstUseGetsNoClientAndLaterUsesDoNotWait) {
  DestroyProcessTraceClient();
  MakeProcessTraceClient();
  DestroyProcessTraceClient();  // as after an unload: the client is gone for good ...
  EXPECT_EQ(nullptr, ProcessTraceClient());
  throwing_allocator::Arm();
  bool threw = false;
  try {
    MakeProcessTraceClient();  // ... until a new load, whose making throws
  } catch (...) {
    threw = true;
  }
  throwing_allocator::Disarm();
  EXPECT_FALSE(threw);
  std::vector<std::thread> users;
  std::atomic<int> gotClient{0};
  for (int i = 0; i < 4; ++i) {
    users.emplace_back([&] {
      if (ProcessTraceClient() != nullptr) ++gotClient;
    });
  }
  for (std::thread& user : users) user.join();
  EXPECT_EQ(0, gotClient.load());
}

}  // namespace
