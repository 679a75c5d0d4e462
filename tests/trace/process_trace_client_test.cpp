// The process's trace client: made once per load of the library, whichever of JNI_OnLoad and the first
// use comes first, and gone after JNI_OnUnload until a new JNI_OnLoad. This program starts with no
// client made; the trace library it finds is the one next to it, with no registry settings.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "trace/trace_client.h"

namespace {

// Runs first in the program (and alone, if filtered): the client is not made yet.
TEST(ProcessTraceClient, ThreadsThatAskAtOnceShareOneClient) {
  constexpr int kThreads = 8;
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<const TraceClient*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ready.fetch_add(1);
      while (!go.load()) std::this_thread::yield();
      seen[i] = ProcessTraceClient();
    });
  }
  while (ready.load() != kThreads) std::this_thread::yield();
  go.store(true);
  for (std::thread& thread : threads) thread.join();

  ASSERT_NE(nullptr, seen[0]);
  EXPECT_NE(nullptr, seen[0]->module()) << "the trace library next to the program was not loaded";
  for (int i = 1; i < kThreads; ++i) EXPECT_EQ(seen[0], seen[i]) << "thread " << i;
  EXPECT_EQ(seen[0], ProcessTraceClient());
}

TEST(ProcessTraceClient, IsGoneAfterDestructionUntilItIsMadeAgain) {
  MakeProcessTraceClient();
  const TraceClient* first = ProcessTraceClient();
  ASSERT_NE(nullptr, first);
  MakeProcessTraceClient();
  EXPECT_EQ(first, ProcessTraceClient()) << "a second JNI_OnLoad made another client";

  DestroyProcessTraceClient();
  EXPECT_EQ(nullptr, ProcessTraceClient());
  EXPECT_EQ(nullptr, ProcessTraceClient()) << "a use after JNI_OnUnload made a client";
  DestroyProcessTraceClient();
  EXPECT_EQ(nullptr, ProcessTraceClient());

  MakeProcessTraceClient();
  const TraceClient* again = ProcessTraceClient();
  ASSERT_NE(nullptr, again) << "JNI_OnLoad after JNI_OnUnload made no client";
  EXPECT_NE(nullptr, again->module());
  DestroyProcessTraceClient();
  EXPECT_EQ(nullptr, ProcessTraceClient());
}

}  // namespace
