// The stand-in's log of calls: operation, arguments, text copies and the caller's thread.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "lumapi_control.h"
#include "operation_table.h"
#include "service_api.h"
#include "wide_text.h"

namespace {

class LumapiCallLog : public ::testing::Test {
 protected:
  void SetUp() override { lumapi_ctl_reset(); }
  void TearDown() override { lumapi_ctl_reset(); }
};

lumapi_call GetCall(int index) {
  lumapi_call call;
  memset(&call, 0xCD, sizeof call);
  EXPECT_EQ(lumapi_ctl_get_call(index, &call), 1) << "call " << index;
  return call;
}

TEST_F(LumapiCallLog, EveryOperationLogsItsNameAndArguments) {
  for (const OperationCase& operation : AllOperations()) {
    SCOPED_TRACE(operation.name);
    lumapi_ctl_reset();
    operation.call();
    ASSERT_EQ(lumapi_ctl_call_count(), 1);
    const lumapi_call call = GetCall(0);
    EXPECT_EQ(std::string(call.operation), operation.name);
    ASSERT_EQ(call.argc, static_cast<int>(operation.arguments.size()));
    for (int i = 0; i < call.argc; ++i) {
      EXPECT_EQ(call.kind[i], operation.arguments[i].kind) << "argument " << i;
      if (call.kind[i] == LUMAPI_ARG_INT) {
        EXPECT_EQ(call.value[i], operation.arguments[i].value) << "argument " << i;
      }
      if (call.kind[i] != LUMAPI_ARG_TEXT) {
        EXPECT_EQ(call.text[i], nullptr) << "argument " << i;
      }
    }
    EXPECT_EQ(call.thread_id, static_cast<uint32_t>(GetCurrentThreadId()));
    EXPECT_EQ(lumapi_ctl_count_calls(operation.name.c_str()), 1);
  }
}

TEST_F(LumapiCallLog, PointersAreLoggedAsAddresses) {
  int handle = 0;
  eGetActiveInterface(&handle);
  eGetActiveInterface(nullptr);
  EXPECT_EQ(GetCall(0).value[0], static_cast<int64_t>(reinterpret_cast<uintptr_t>(&handle)));
  EXPECT_EQ(GetCall(1).value[0], 0);
}

TEST_F(LumapiCallLog, TextsAreCopiedUpToTheFirstZeroUnit) {
  std::vector<WCHAR> user = Wide("user");
  const std::vector<WCHAR> empty = Wide("");
  const std::vector<WCHAR> cut = Wide("ab\0cd", 5);
  eLogon(user.data(), nullptr, empty.data(), cut.data());
  user[0] = 'X';  // the log holds a copy, not the caller's text

  struct Expected {
    const WCHAR* pointer;
    const char* text;  // null: no text
  };
  const Expected expected[] = {{user.data(), "user"}, {nullptr, nullptr}, {empty.data(), ""}, {cut.data(), "ab"}};
  const lumapi_call call = GetCall(0);
  ASSERT_EQ(call.argc, 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(call.kind[i], LUMAPI_ARG_TEXT);
    EXPECT_EQ(call.value[i], static_cast<int64_t>(reinterpret_cast<uintptr_t>(expected[i].pointer)));
    if (expected[i].text == nullptr) {
      EXPECT_EQ(call.text[i], nullptr);
      EXPECT_EQ(call.text_units[i], 0);
    } else {
      ASSERT_NE(call.text[i], nullptr);
      EXPECT_EQ(call.text_units[i], static_cast<int>(strlen(expected[i].text)));
      EXPECT_EQ(Narrow(call.text[i], call.text_units[i] + 1), std::string(expected[i].text) + '\0');
    }
  }
}

TEST_F(LumapiCallLog, TextsStayValidWhileTheLogGrows) {
  const std::vector<WCHAR> password = Wide("old password");
  eChangePassword(password.data(), password.data());
  const lumapi_call first = GetCall(0);
  for (int i = 0; i < 500; ++i) eAuthenticate(password.data(), nullptr);
  EXPECT_EQ(Narrow(first.text[0], first.text_units[0]), "old password");
  EXPECT_EQ(lumapi_ctl_call_count(), 501);
}

TEST_F(LumapiCallLog, CountsAndRange) {
  eLogoff();
  eShutdown();
  eLogoff();
  EXPECT_EQ(lumapi_ctl_call_count(), 3);
  EXPECT_EQ(lumapi_ctl_count_calls("eLogoff"), 2);
  EXPECT_EQ(lumapi_ctl_count_calls("eShutdown"), 1);
  EXPECT_EQ(lumapi_ctl_count_calls("eLogon"), 0);
  EXPECT_EQ(std::string(GetCall(0).operation), "eLogoff");
  EXPECT_EQ(std::string(GetCall(1).operation), "eShutdown");
  lumapi_call call;
  EXPECT_EQ(lumapi_ctl_get_call(3, &call), 0);
  EXPECT_EQ(lumapi_ctl_get_call(-1, &call), 0);
  lumapi_ctl_reset();
  EXPECT_EQ(lumapi_ctl_call_count(), 0);
  EXPECT_EQ(lumapi_ctl_get_call(0, &call), 0);
}

TEST_F(LumapiCallLog, EachCallCarriesItsCallersThreadFromConcurrentThreads) {
  constexpr int kThreads = 4;
  constexpr int kCallsEach = 250;
  std::vector<uint32_t> threadIds(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &threadIds] {
      threadIds[t] = static_cast<uint32_t>(GetCurrentThreadId());
      for (int i = 0; i < kCallsEach; ++i) eSetBatteryMode(t, i);
    });
  }
  for (std::thread& thread : threads) thread.join();

  ASSERT_EQ(lumapi_ctl_call_count(), kThreads * kCallsEach);
  std::vector<int> nextMode(kThreads, 0);
  for (int index = 0; index < kThreads * kCallsEach; ++index) {
    const lumapi_call call = GetCall(index);
    ASSERT_EQ(call.argc, 2);
    const int t = static_cast<int>(call.value[0]);
    ASSERT_TRUE(t >= 0 && t < kThreads);
    EXPECT_EQ(call.thread_id, threadIds[t]);
    EXPECT_EQ(call.value[1], nextMode[t]++) << "one thread's calls stay in its order";
  }
  EXPECT_NE(threadIds[0], threadIds[1]);
}

}  // namespace
