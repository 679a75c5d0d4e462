// The simulated service's answers to requests, one session played as a script: each step a request,
// the status it gets, and the events that answer it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumapi_simulation.h"
#include "service_timeline.h"

namespace {

constexpr int64_t kLatency = 20;  // the built-in scenario's

struct Answer {
  uint32_t code;
  int32_t param1;
  int32_t param2;
  int32_t param3;
  std::u16string text;  // at 24; not compared for the events without a text there
};

struct Step {
  const char* what;
  lumapi_sim::Request request;
  int status;
  std::vector<Answer> answers;
};

constexpr bool HasTextAt24(uint32_t code) {
  return code == 257 || code == 272 || code == 275 || code == 276 || code == 283;
}

void Play(const std::vector<Step>& script) {
  ServiceTimeline timeline(3, ScenarioOf("latency 20"));  // no built-in notifications in between
  timeline.Until(1000);                                   // the announcement of the adapters
  int64_t now = 1000;
  for (const Step& step : script) {
    SCOPED_TRACE(step.what);
    const lumapi_sim::Outcome outcome = timeline.At(now, step.request);
    EXPECT_EQ(step.status, outcome.status);
    EXPECT_TRUE(timeline.Until(now + kLatency - 1).empty()) << "nothing comes before the latency has passed";
    const std::vector<TimedRecord> answers = timeline.Until(now + kLatency);
    ASSERT_EQ(step.answers.size(), answers.size());
    for (size_t i = 0; i < answers.size(); ++i) {
      const RecordView& record = answers[i].record;
      const Answer& expected = step.answers[i];
      EXPECT_EQ(expected.code, record.Type()) << "answer " << i;
      EXPECT_EQ(expected.param1, record.Param(1)) << "answer " << i;
      EXPECT_EQ(expected.param2, record.Param(2)) << "answer " << i;
      EXPECT_EQ(expected.param3, record.Param(3)) << "answer " << i;
      if (HasTextAt24(expected.code)) {
        EXPECT_EQ(expected.text, record.Text(24)) << "answer " << i;
      }
    }
    now += 100;
  }
}

using Texts = std::vector<std::optional<std::u16string>>;
const std::optional<std::u16string> kNull;

TEST(ServiceRequests, ASessionFromLogonToShutdown) {
  const std::vector<Step> script = {
      {"no interface before logon", Req("eOpenInterface", {}, {u"FieldNet", u"Radio1"}), LUMAPI_SIM_STATUS_NOT_LOGGED_ON, {}},
      {"no logoff before logon", Req("eLogoff"), LUMAPI_SIM_STATUS_NOT_LOGGED_ON, {}},
      {"a logon without a user is refused by its event", Req("eLogon", {}, Texts{kNull, u"pw", kNull, kNull}), 0,
       {{272, 0, LUMAPI_SIM_RESULT_REFUSED, 0, u""}}},
      {"logon", Req("eLogon", {}, Texts{u"dispatcher", u"secret", kNull, kNull}), 0, {{272, 0, 0, 0, u"dispatcher"}}},
      {"open an interface by its names", Req("eOpenInterface", {}, Texts{u"FieldNet", u"Radio2"}), 0,
       {{283, 1001, 0, 2, u"Radio2"}}},
      {"no names: the first interface of the first connection", Req("eOpenInterface", {}, Texts{kNull, kNull}), 0,
       {{283, 1002, 0, 1, u"Radio1"}}},
      {"an open interface keeps its handle", Req("eOpenInterface", {}, Texts{u"FieldNet", u"Radio2"}), 0,
       {{283, 1001, 0, 2, u"Radio2"}}},
      {"unknown connection", Req("eOpenInterface", {}, Texts{u"Nowhere", kNull}), LUMAPI_SIM_STATUS_UNKNOWN_NAME, {}},
      {"unknown interface", Req("eOpenInterface", {}, Texts{u"MetroNet", u"Radio2"}), LUMAPI_SIM_STATUS_UNKNOWN_NAME, {}},
      {"unknown handle", Req("eGetSignalStrength", {9999}), LUMAPI_SIM_STATUS_UNKNOWN_HANDLE, {}},
      {"signal strength", Req("eGetSignalStrength", {1001}), 0, {{297, 1001, 0, 74, u""}}},
      {"signal quality", Req("eGetSignalQuality", {1001}), 0, {{296, 1001, 0, 82, u""}}},
      {"battery strength", Req("eGetBatteryStrength", {1001}), 0, {{260, 1001, 0, 87, u""}}},
      {"set the battery mode", Req("eSetBatteryMode", {1001, 1}), 0, {{259, 1001, 0, 1, u""}}},
      {"battery mode", Req("eGetBatteryMode", {1001}), 0, {{259, 1001, 0, 1, u""}}},
      {"the other interface keeps its mode", Req("eGetBatteryMode", {1002}), 0, {{259, 1002, 0, 0, u""}}},
      {"network status", Req("eGetNetworkStatus", {1001}), 0, {{277, 1001, 0, 0, u""}}},
      {"capabilities", Req("eGetNetworkCapabilities", {1001}), 0, {{274, 1001, 0, 0, u""}}},
      {"network specific", Req("eGetNetworkSpecific", {1001}), 0, {{276, 1001, 0, 12, u"FN-12 Harbour"}}},
      {"connection information", Req("eGetConnectionInfo"), 0, {{262, 1001, 0, 0, u""}}},
      {"modem status", Req("eGetRFModemStatus", {1001}), 0, {{302, 1001, 0, 0, u""}}},
      {"modem statistics", Req("eGetRFModemStatistics", {1001}), 0, {{303, 1001, 0, 0, u""}}},
      {"switch the active interface", Req("eSetActiveInterface", {1002}), 0, {{293, 1002, 0, 1001, u""}}},
      {"disable the transmitter", Req("eDisableTransmitter", {1002}), 0, {{266, 1002, 0, 0, u""}}},
      {"enable it again", Req("eEnableTransmitter", {1002}), 0, {{267, 1002, 0, 0, u""}}},
      {"suspend", Req("eSuspendInterface", {1002}), 0, {{298, 1002, 0, 0, u""}}},
      {"resume", Req("eResumeInterface", {1002}), 0, {{292, 1002, 0, 0, u""}}},
      {"redial", Req("eSendRedialMessage", {1002}), 0, {{289, 1002, 1, 0, u""}}},
      {"redial again", Req("eSendRedialMessage", {1002}), 0, {{289, 1002, 2, 0, u""}}},
      {"a known adapter", Req("eUseAdapter", {1002}, Texts{u"RM-500 radio modem (COM3)"}), 0,
       {{258, 1002, 0, 0, u""}, {257, 1002, 0, 0, u"RM-500 radio modem (COM3)"}}},
      {"an unknown adapter", Req("eUseAdapter", {1002}, Texts{u"COM9"}), LUMAPI_SIM_STATUS_UNKNOWN_NAME, {}},
      {"a wrong old password", Req("eChangePassword", {}, Texts{u"wrong", u"new"}), 0,
       {{261, 0, LUMAPI_SIM_RESULT_REFUSED, 0, u""}}},
      {"the right one", Req("eChangePassword", {}, Texts{u"secret", u"new"}), 0, {{261, 0, 0, 0, u""}}},
      {"authentication with the new password", Req("eAuthenticate", {}, Texts{u"dispatcher", u"new"}), 0,
       {{300, 0, 0, 0, u""}}},
      {"and with the old one", Req("eAuthenticate", {}, Texts{u"dispatcher", u"secret"}), 0,
       {{300, 0, LUMAPI_SIM_RESULT_REFUSED, 0, u""}}},
      {"statistics are handed back at once", Req("eGetStatistics", {1001}), 0, {}},
      {"reset statistics has no event", Req("eResetStatistics", {1001}), 0, {}},
      {"close one interface", Req("eCloseInterface", {1002}), 0, {{264, 1002, 0, 0, u""}}},
      {"a closed handle is unknown", Req("eGetSignalStrength", {1002}), LUMAPI_SIM_STATUS_UNKNOWN_HANDLE, {}},
      {"logoff closes what is open", Req("eLogoff"), 0, {{264, 1001, 0, 0, u""}, {273, 0, 0, 0, u""}}},
      {"logon again", Req("eLogon", {}, Texts{u"night shift", kNull, kNull, kNull}), 0, {{272, 0, 0, 0, u"night shift"}}},
      {"handles go on counting", Req("eOpenInterface", {}, Texts{u"MetroNet", kNull}), 0, {{283, 1003, 0, 1, u"Radio1"}}},
      {"shutdown", Req("eShutdown"), 0, {{295, 0, 0, 0, u""}}},
      {"nothing after a shutdown", Req("eGetSignalStrength", {1003}), LUMAPI_SIM_STATUS_SHUT_DOWN, {}},
      {"not even names", Req("eGetConnectionNames", {1023}), LUMAPI_SIM_STATUS_SHUT_DOWN, {}},
  };
  Play(script);
}

TEST(ServiceRequests, ValuesHandedBackAtOnce) {
  ServiceTimeline timeline(3, ScenarioOf(""));
  struct NamesCase {
    lumapi_sim::Request request;
    int status;
    std::u16string names;
  };
  const NamesCase names[] = {
      {Req("eGetConnectionNames", {1023}), 0, u"FieldNet\nMetroNet\n"},
      {Req("eGetConnectionNames", {19}), 0, u"FieldNet\nMetroNet\n"},
      {Req("eGetConnectionNames", {18}), 35, u"FieldNet\nMetroNet\n"},  // no room for the terminator
      {Req("eGetInterfaceNames", {1023}, {u"FieldNet"}), 0, u"Radio1\nRadio2\n"},
      {Req("eGetInterfaceNames", {1023}, {u"MetroNet"}), 0, u"Radio1\n"},
  };
  for (const NamesCase& c : names) {
    const lumapi_sim::Outcome outcome = timeline.At(0, c.request);
    EXPECT_EQ(c.status, outcome.status);
    EXPECT_EQ(c.names, outcome.names.value_or(u"?"));
  }
  EXPECT_EQ(LUMAPI_SIM_STATUS_UNKNOWN_NAME, timeline.At(0, Req("eGetInterfaceNames", {1023}, {u"Elsewhere"})).status);
  EXPECT_EQ(LUMAPI_SIM_STATUS_UNKNOWN_NAME, timeline.At(0, Req("eGetInterfaceNames", {1023}, {kNull})).status);

  EXPECT_EQ(std::vector<int32_t>{}, timeline.At(0, Req("eGetAllInterfaceHandles")).handles.value_or(std::vector<int32_t>{9}));
  EXPECT_EQ(0, timeline.At(0, Req("eGetActiveInterface")).handle.value_or(-1)) << "none is active yet";
  const int32_t first = LogOnAndOpen(timeline, 10);
  const int32_t second = timeline.At(10, Req("eOpenInterface", {}, {u"MetroNet", kNull})).handle.value_or(0);
  EXPECT_EQ(1001, first);
  EXPECT_EQ(1002, second);
  EXPECT_EQ((std::vector<int32_t>{1001, 1002}), timeline.At(20, Req("eGetAllInterfaceHandles")).handles);
  EXPECT_EQ(1001, timeline.At(20, Req("eGetActiveInterface")).handle) << "the first interface opened is active";

  const lumapi_sim::Outcome statistics = timeline.At(5010, Req("eGetStatistics", {first}));
  ASSERT_TRUE(statistics.statistics.has_value());
  EXPECT_EQ(5, (*statistics.statistics)[5]) << "connect time in seconds";
  EXPECT_FALSE(timeline.At(5010, Req("eGetStatistics", {77})).statistics.has_value());
}

TEST(ServiceRequests, AnswersReportTheStateTheScenarioLeft) {
  ServiceTimeline timeline(3, ScenarioOf("at 100 NetworkOutOfRange\n"
                                         "at 200 SignalStrength percent=12 dbm=-105\n"
                                         "at 300 BatteryStrength percent=30\n"
                                         "at 400 NetworkCongested\n"));
  const int32_t handle = LogOnAndOpen(timeline, 0);
  timeline.At(1000, Req("eGetSignalStrength", {handle}));
  timeline.At(1000, Req("eGetBatteryStrength", {handle}));
  timeline.At(1000, Req("eGetNetworkStatus", {handle}));
  timeline.At(1000, Req("eGetConnectionInfo"));
  const std::vector<TimedRecord> answers = timeline.Until(2000);
  ASSERT_EQ(4u, answers.size());
  EXPECT_EQ(12, answers[0].record.Param(3));
  EXPECT_EQ(30, answers[1].record.Param(3));
  const RecordView& status = answers[2].record;
  EXPECT_EQ(0u, status.U32(24)) << "out of range";
  EXPECT_EQ(1u, status.U32(28)) << "logged on";
  EXPECT_EQ(1u, status.U32(32)) << "transmitter on";
  EXPECT_EQ(1u, status.U32(36)) << "congested";
  const RecordView& info = answers[3].record;
  EXPECT_EQ(static_cast<uint32_t>(handle), info.U32(24));
  EXPECT_EQ("10.47", info.Address(28).substr(0, 5));
  EXPECT_EQ(info.Address(28).substr(0, info.Address(28).rfind('.')) + ".1", info.Address(32)) << "the gateway";
  EXPECT_EQ(u"FieldNet", info.Text(56));
}

}  // namespace

namespace {

// A recording replays what the service told Java; the service must not tell it a second time.
TEST(ServiceRequests, WithoutAnswersRequestsWorkButOnlyTheTimelineIsTold) {
  ServiceTimeline timeline(3, ScenarioOf("answers off\n"
                                         "at 30 NetworkAdapters param1=0 result=0 count=1 inuse=0 names=\"COM9\"\n"
                                         "at 40 Logon param1=0 result=0 text=\"recorded user\"\n"
                                         "at 50 OpenInterface handle=77 result=0 position=2 text=Radio2\n"));
  const int32_t handle = LogOnAndOpen(timeline, 0);
  EXPECT_EQ(1001, handle) << "the request is served, its handle handed back at once";
  EXPECT_EQ(0, timeline.At(5, Req("eGetSignalStrength", {handle})).status);
  EXPECT_EQ(LUMAPI_SIM_STATUS_UNKNOWN_HANDLE, timeline.At(5, Req("eGetSignalStrength", {4242})).status);
  const std::vector<TimedRecord> told = timeline.Until(5000);
  ASSERT_EQ(3u, told.size()) << "no announcement and no answers of the model's own";
  EXPECT_EQ(301u, told[0].record.Type());
  EXPECT_EQ(30, told[0].atMs);
  EXPECT_EQ(272u, told[1].record.Type());
  EXPECT_EQ(u"recorded user", told[1].record.Text(24));
  EXPECT_EQ(283u, told[2].record.Type());
  EXPECT_EQ(77, told[2].record.Param(1)) << "the recorded handle, not the active one";
  EXPECT_EQ(2, told[2].record.Param(3));
}

}  // namespace
