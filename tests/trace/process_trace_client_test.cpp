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

// Runs first in the program (and alone, if filtered): the client is not made yet. Whichever thread makes
// it, every other waits until it is complete.
TEST(ProcessTraceClient, ThreadsThatAskAtOnceAllGetTheMadeClient) {
  constexpr int kThreads = 8;
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<const TraceClient*> seen(kThreads, nullptr);
  std::vector<HMODULE> modules(kThreads, nullptr);  // as each thread found it, on return
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ready.fetch_add(1);
      while (!go.load()) std::this_thread::yield();
      seen[i] = ProcessTraceClient();
      if (seen[i] != nullptr) modules[i] = seen[i]->module();
    });
  }
  while (ready.load() != kThreads) std::this_thread::yield();
  go.store(true);
  for (std::thread& thread : threads) thread.join();

  for (int i = 0; i < kThreads; ++i) {
    ASSERT_NE(nullptr, seen[i]) << "thread " << i;
    EXPECT_NE(nullptr, modules[i]) << "thread " << i << " saw a client without the trace library";
  }
}

TEST(ProcessTraceClient, IsGoneAfterDestructionUntilItIsMadeAgain) {
  MakeProcessTraceClient();
  ASSERT_NE(nullptr, ProcessTraceClient());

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
