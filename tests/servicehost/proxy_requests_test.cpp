// Every operation through the proxy and the host reaches the stand-in with its in values, as its call
// log in the host shows, and returns the stand-in's status and out values; calls of several threads
// stay concurrent.
#include <atomic>
#include <future>

#include "lumapi_control.h"
#include "service_host_fixture.h"

// Always exported by the proxy; the bridge resolves it by name, so service_api.h does not declare it.
extern "C" int WINAPI eGetNetworkCapabilities(int handle);

namespace {

using namespace servicehost_test;

constexpr int kHandle = 0x5150;
typedef int(WINAPI* HandleOperation)(int handle);

struct Logged {
  int kind;
  int64_t value;         // for LUMAPI_ARG_INT
  std::u16string text;   // for LUMAPI_ARG_TEXT
  bool null;             // for pointers and texts
};
Logged Int(int64_t v) { return {LUMAPI_ARG_INT, v, u"", false}; }
Logged Pointer() { return {LUMAPI_ARG_POINTER, 0, u"", false}; }
Logged Text(const std::u16string& t) { return {LUMAPI_ARG_TEXT, 0, t, false}; }
Logged NullText() { return {LUMAPI_ARG_TEXT, 0, u"", true}; }

struct ForwardCase {
  const char* name;
  std::function<int()> call;
  std::vector<Logged> logged;
};

const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }

std::vector<ForwardCase> ForwardCases() {
  static int value;
  static StatisticsRecord statistics;
  static WCHAR buffer[16];
  static int handles[HANDLE_LIST_CAPACITY];
  auto handleCase = [](const char* name, HandleOperation fn) {
    return ForwardCase{name, [fn] { return fn(kHandle); }, {Int(kHandle)}};
  };
  return {
      handleCase("eCloseInterface", eCloseInterface),
      handleCase("eDisableTransmitter", eDisableTransmitter),
      handleCase("eEnableTransmitter", eEnableTransmitter),
      handleCase("eGetBatteryMode", eGetBatteryMode),
      handleCase("eGetBatteryStrength", eGetBatteryStrength),
      handleCase("eGetNetworkSpecific", eGetNetworkSpecific),
      handleCase("eGetNetworkStatus", eGetNetworkStatus),
      handleCase("eGetRFModemStatistics", eGetRFModemStatistics),
      handleCase("eGetRFModemStatus", eGetRFModemStatus),
      handleCase("eGetSignalQuality", eGetSignalQuality),
      handleCase("eGetSignalStrength", eGetSignalStrength),
      handleCase("eResetStatistics", eResetStatistics),
      handleCase("eResumeInterface", eResumeInterface),
      handleCase("eSendRedialMessage", eSendRedialMessage),
      handleCase("eSetActiveInterface", eSetActiveInterface),
      handleCase("eSuspendInterface", eSuspendInterface),
      handleCase("eGetNetworkCapabilities", eGetNetworkCapabilities),
      {"eSetBatteryMode", [] { return eSetBatteryMode(-7, 3); }, {Int(-7), Int(3)}},
      {"eGetConnectionInfo", [] { return eGetConnectionInfo(); }, {}},
      {"eLogoff", [] { return eLogoff(); }, {}},
      {"eShutdown", [] { return eShutdown(); }, {}},
      {"eGetActiveInterface", [] { return eGetActiveInterface(&value); }, {Pointer()}},
      {"eGetAllInterfaceHandles", [] { value = 32; return eGetAllInterfaceHandles(&value, handles); }, {Pointer(), Pointer()}},
      {"eGetStatistics", [] { return eGetStatistics(kHandle, &statistics); }, {Int(kHandle), Pointer()}},
      {"eOpenInterface", [] { return eOpenInterface(W(u"Field\u00e9"), W(u"Radio1"), &value); },
       {Text(u"Field\u00e9"), Text(u"Radio1"), Pointer()}},
      {"eUseAdapter", [] { return eUseAdapter(kHandle, nullptr); }, {Int(kHandle), NullText()}},
      {"eAuthenticate", [] { return eAuthenticate(W(u"user"), W(u"")); }, {Text(u"user"), Text(u"")}},
      {"eChangePassword", [] { return eChangePassword(W(u"old\U0001F511"), W(u"new")); },
       {Text(u"old\U0001F511"), Text(u"new")}},
      {"eLogon", [] { return eLogon(W(u"a"), nullptr, W(u"ccc"), W(u"dd")); },
       {Text(u"a"), NullText(), Text(u"ccc"), Text(u"dd")}},
      {"eGetConnectionNames", [] { return eGetConnectionNames(buffer, 15); }, {Pointer(), Int(15)}},
      {"eGetInterfaceNames", [] { return eGetInterfaceNames(W(u"conn"), buffer, 7); },
       {Text(u"conn"), Pointer(), Int(7)}},
  };
}

class ProxyRequests : public ServiceHostTest {};

TEST_F(ProxyRequests, EveryOperationReachesTheServiceWithItsValuesAndReturnsItsStatus) {
  int status = 100;
  for (const ForwardCase& c : ForwardCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(remote_standin::SetStatus(c.name, ++status, 1));
    const int before = remote_standin::CallCount();
    EXPECT_EQ(status, c.call());
    const std::vector<remote_standin::Call> calls = remote_standin::Calls();
    ASSERT_EQ(static_cast<size_t>(before + 1), calls.size()) << "one call in the host's stand-in";
    const remote_standin::Call& call = calls.back();
    EXPECT_EQ(c.name, call.operation);
    ASSERT_EQ(c.logged.size(), call.arguments.size());
    for (size_t i = 0; i < c.logged.size(); ++i) {
      SCOPED_TRACE(i);
      const Logged& want = c.logged[i];
      const remote_standin::Argument& got = call.arguments[i];
      EXPECT_EQ(want.kind, got.kind);
      if (want.kind == LUMAPI_ARG_INT) {
        EXPECT_EQ(want.value, got.value);
      } else {
        EXPECT_EQ(want.null, got.value == 0);
      }
      if (want.kind == LUMAPI_ARG_TEXT && !want.null) {
        EXPECT_TRUE(got.hasText);
        EXPECT_EQ(want.text, got.text);
      }
    }
    // The planned status was used once: the next call is 0 again.
    EXPECT_EQ(0, c.call());
  }
}

TEST_F(ProxyRequests, OutValuesComeBackFromTheService) {
  int active = 5;
  ASSERT_TRUE(remote_standin::SetActiveHandle(77, 1));
  EXPECT_EQ(0, eGetActiveInterface(&active));
  EXPECT_EQ(77, active);
  ASSERT_TRUE(remote_standin::SetActiveHandle(99, 0));  // not stored: the caller's int stays
  EXPECT_EQ(0, eGetActiveInterface(&active));
  EXPECT_EQ(77, active);

  int count = HANDLE_LIST_CAPACITY;
  int handles[HANDLE_LIST_CAPACITY];
  std::fill(std::begin(handles), std::end(handles), -1);
  ASSERT_TRUE(remote_standin::SetHandleList({4, 5, 6}, 40));
  EXPECT_EQ(0, eGetAllInterfaceHandles(&count, handles));
  EXPECT_EQ(40, count);
  EXPECT_EQ(4, handles[0]);
  EXPECT_EQ(5, handles[1]);
  EXPECT_EQ(6, handles[2]);
  EXPECT_EQ(-1, handles[3]);
  EXPECT_EQ(HANDLE_LIST_CAPACITY, remote_standin::HandleCountGiven());

  const int32_t values[6] = {1, -2, 300000, 4, 5, 0x7FFFFFFF};
  StatisticsRecord record{9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(remote_standin::SetStatistics(values, 1));
  EXPECT_EQ(0, eGetStatistics(kHandle, &record));
  EXPECT_EQ(1, record.bytesSent);
  EXPECT_EQ(-2, record.bytesReceived);
  EXPECT_EQ(300000, record.pktsSent);
  EXPECT_EQ(4, record.pktsReceived);
  EXPECT_EQ(5, record.reserved1);
  EXPECT_EQ(0x7FFFFFFF, record.connectTime);

  int opened = 0;
  ASSERT_TRUE(remote_standin::SetOpenInterfaceHandle(0x4242));
  EXPECT_EQ(0, eOpenInterface(W(u"c"), W(u"i"), &opened));
  EXPECT_EQ(0x4242, opened);

  // Names with zero units inside; the stand-in copies min(units, capacity), the rest stays the caller's.
  WCHAR names[10];
  std::fill(std::begin(names), std::end(names), WCHAR{'z'});
  const std::u16string text(u"ab\0cd\0\0", 7);
  ASSERT_TRUE(remote_standin::SetNames(1, text));
  EXPECT_EQ(0, eGetConnectionNames(names, 6));
  const std::u16string got(reinterpret_cast<const char16_t*>(names), 10);
  EXPECT_EQ(std::u16string(u"ab\0cd\0zzzz", 10), got);
}

TEST_F(ProxyRequests, OpenPassesTheValueAndTheHostsOwnWindow) {
  int value = OPEN_API_VALUE;
  EXPECT_EQ(0, eOpenApi(reinterpret_cast<HWND>(0x10), &value));  // no such window: events would be dropped
  EXPECT_EQ(OPEN_API_VALUE, remote_standin::OpenValue());
  remote_standin::Call call;
  ASSERT_TRUE(remote_standin::GetCall(remote_standin::CallCount() - 1, &call));
  EXPECT_EQ("eOpenApi", call.operation);
  ASSERT_EQ(2u, call.arguments.size());
  EXPECT_NE(0x10, call.arguments[0].value) << "the service gets the host's window, not the bridge's";
  EXPECT_NE(0, call.arguments[0].value);
  EXPECT_EQ(0, eCloseApi());
  EXPECT_EQ(1, remote_standin::CountCalls("eCloseApi"));
}

TEST_F(ProxyRequests, ARecordTheProxyDidNotMakeIsIgnoredAndNeverReachesTheService) {
  int notARecord = 0;
  lumapihost_record_counts before{}, after{};
  lumapihost_records(&before);
  EXPECT_EQ(0, eFreeEventMemory(&notARecord));
  EXPECT_EQ(0, eFreeEventMemory(nullptr));
  lumapihost_records(&after);
  EXPECT_EQ(before.unknown_frees + 2, after.unknown_frees);
  EXPECT_EQ(0, remote_standin::CountCalls("eFreeEventMemory"));
  recordsBefore_.unknown_frees += 2;  // counted above on purpose
}

TEST_F(ProxyRequests, ASlowCallDoesNotHoldBackAnotherThreadsCall) {
  ASSERT_TRUE(remote_standin::SetDelay("eGetSignalQuality", 3000));
  std::atomic<bool> slowReturned{false};
  auto slow = std::async(std::launch::async, [&] {
    const int status = eGetSignalQuality(kHandle);
    slowReturned = true;
    return status;
  });
  ASSERT_TRUE(WaitUntil([] { return remote_standin::CountCalls("eGetSignalQuality") == 1; }));
  // While the slow call sleeps in the service, other threads' calls come and go.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(0, eGetBatteryMode(kHandle));
  EXPECT_FALSE(slowReturned.load()) << "the slow call returned before the quick ones: nothing was concurrent";
  ASSERT_EQ(std::future_status::ready, slow.wait_for(std::chrono::milliseconds(kGenerousMs)));
  EXPECT_EQ(0, slow.get());
  remote_standin::SetDelay("eGetSignalQuality", 0);
}

TEST_F(ProxyRequests, ManyThreadsCallAtOnceAndEachGetsItsOwnAnswer) {
  // Each thread asks for the active handle; the status of each call is planned per thread's operation so
  // that an answer given to the wrong caller shows.
  const char* operations[] = {"eGetBatteryMode", "eGetSignalStrength", "eResumeInterface", "eSuspendInterface"};
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(remote_standin::SetStatus(operations[i], 200 + i, -1));
  std::vector<std::future<bool>> threads;
  for (int t = 0; t < 4; ++t) {
    threads.push_back(std::async(std::launch::async, [t] {
      const HandleOperation fns[] = {eGetBatteryMode, eGetSignalStrength, eResumeInterface, eSuspendInterface};
      for (int k = 0; k < 200; ++k) {
        if (fns[t](k) != 200 + t) return false;
      }
      return true;
    }));
  }
  for (auto& f : threads) {
    ASSERT_EQ(std::future_status::ready, f.wait_for(std::chrono::milliseconds(kGenerousMs)));
    EXPECT_TRUE(f.get());
  }
  EXPECT_EQ(200, remote_standin::CountCalls("eSuspendInterface"));
}

}  // namespace
