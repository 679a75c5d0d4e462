// The stand-in with the simulation switched on: sessions opened and closed through its exports, records
// posted by its own thread to a window of the test's, values handed back through the out-parameters,
// and the stand-in as it always was once the simulation is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "event_receiver.h"
#include "lumapi_control.h"
#include "lumapi_simulation.h"
#include "scenario_examples.h"
#include "service_api.h"

namespace {

constexpr int kEndOfRound = 275;  // the example's last event, a NetworkMessage

std::vector<WCHAR> Wide(const char16_t* text) {
  std::vector<WCHAR> units;
  for (const char16_t* unit = text; *unit != 0; ++unit) units.push_back(static_cast<WCHAR>(*unit));
  units.push_back(0);
  return units;
}

bool AllHandedBackOnce() {
  if (lumapi_ctl_wait_all_freed(20000) == 0) return false;
  lumapi_ledger ledger{};
  lumapi_ctl_ledger(&ledger);
  return ledger.posted == ledger.freed_once && ledger.freed_more == 0 && ledger.unknown_frees == 0 &&
         lumapi_ctl_damaged_records() == 0;
}

bool SwitchOn(uint64_t seed, const std::string& scenario) {
  lumapi_sim_error error{};
  const int on = lumapi_sim_on(seed, scenario.data(), scenario.size(), "test", &error);
  EXPECT_EQ(1, on) << error.message;
  return on == 1;
}

class SimulatedSession : public ::testing::Test {
 protected:
  void SetUp() override { lumapi_ctl_reset(); }
  void TearDown() override {
    eCloseApi();
    EXPECT_EQ(0, lumapi_sim_running());
    lumapi_sim_off();
    EXPECT_TRUE(AllHandedBackOnce());
    lumapi_ctl_reset();
  }

  int Open() {
    int value = OPEN_API_VALUE;
    return eOpenApi(receiver.window(), &value);
  }
  int LogOnAndOpen(int* handle) {
    const std::vector<WCHAR> user = Wide(u"dispatcher"), password = Wide(u"secret");
    const std::vector<WCHAR> connection = Wide(u"FieldNet"), name = Wide(u"Radio2");
    EXPECT_EQ(0, eLogon(user.data(), password.data(), nullptr, nullptr));
    return eOpenInterface(connection.data(), name.data(), handle);
  }
  bool WaitForType(uint32_t type, size_t count = 1) {
    return receiver.WaitFor([&](const std::vector<RecordView>& records) {
      size_t seen = 0;
      for (const RecordView& record : records) seen += record.Type() == type ? 1 : 0;
      return seen >= count;
    });
  }

  EventReceiver receiver;
};

TEST_F(SimulatedSession, RequestsAreAnsweredWithEventsAndValues) {
  ASSERT_TRUE(SwitchOn(1, "latency 5\n"));
  ASSERT_EQ(0, Open());
  EXPECT_EQ(1, lumapi_sim_running());
  ASSERT_TRUE(WaitForType(301)) << "the adapters are announced";

  int handle = -1;
  ASSERT_EQ(0, LogOnAndOpen(&handle));
  EXPECT_EQ(1001, handle);
  EXPECT_EQ(0, eGetSignalStrength(handle));
  EXPECT_EQ(LUMAPI_SIM_STATUS_UNKNOWN_HANDLE, eGetSignalStrength(4711));
  ASSERT_TRUE(WaitForType(297));
  const std::vector<RecordView> records = receiver.Records();
  std::vector<uint32_t> types;
  for (const RecordView& record : records) types.push_back(record.Type());
  EXPECT_EQ((std::vector<uint32_t>{301, 272, 283, 297}), types);
  EXPECT_EQ(u"RM-500 radio modem (COM1)", records[0].Text(32));
  EXPECT_EQ(u"dispatcher", records[1].Text(24));
  EXPECT_EQ(1001, records[2].Param(1));
  EXPECT_EQ(u"Radio2", records[2].Text(24));
  EXPECT_EQ(74, records[3].Param(3));

  int active = -1;
  EXPECT_EQ(0, eGetActiveInterface(&active));
  EXPECT_EQ(1001, active);
  int count = HANDLE_LIST_CAPACITY;
  int handles[HANDLE_LIST_CAPACITY] = {};
  EXPECT_EQ(0, eGetAllInterfaceHandles(&count, handles));
  EXPECT_EQ(1, count);
  EXPECT_EQ(1001, handles[0]);
  StatisticsRecord statistics{-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(0, eGetStatistics(handle, &statistics));
  EXPECT_EQ(0, statistics.bytesSent) << "no packet without the built-in model";
  EXPECT_EQ(0, statistics.reserved1);
  WCHAR names[64];
  EXPECT_EQ(0, eGetConnectionNames(names, 64));
  EXPECT_EQ(u"FieldNet\nMetroNet\n", RecordView(names, sizeof names).Text(0));
  const std::vector<WCHAR> metro = Wide(u"MetroNet");
  EXPECT_EQ(0, eGetInterfaceNames(metro.data(), names, 64));
  EXPECT_EQ(u"Radio1\n", RecordView(names, sizeof names).Text(0));
  EXPECT_EQ(35, eGetConnectionNames(names, 10)) << "18 units and a terminator do not fit in 10";

  EXPECT_EQ(0, eCloseApi());
  EXPECT_EQ(0, lumapi_sim_running());
}

TEST_F(SimulatedSession, PlannedStatusesStillWinAndTheServiceNeverSeesTheRequest) {
  ASSERT_TRUE(SwitchOn(1, "latency 0\n"));
  ASSERT_EQ(0, Open());
  lumapi_ctl_set_status("eLogon", 5, 1);
  const std::vector<WCHAR> user = Wide(u"dispatcher");
  EXPECT_EQ(5, eLogon(user.data(), nullptr, nullptr, nullptr));
  int handle = -1;
  const std::vector<WCHAR> connection = Wide(u"FieldNet");
  EXPECT_EQ(LUMAPI_SIM_STATUS_NOT_LOGGED_ON, eOpenInterface(connection.data(), nullptr, &handle))
      << "the refused logon did not log on";
  EXPECT_EQ(-1, handle);
  EXPECT_EQ(0, eLogon(user.data(), nullptr, nullptr, nullptr));
  ASSERT_TRUE(WaitForType(272));
  EXPECT_EQ(2, lumapi_ctl_count_calls("eLogon")) << "the call log goes on as ever";
  EXPECT_EQ(1u, [&] {
    size_t logons = 0;
    for (const RecordView& record : receiver.Records()) logons += record.Type() == 272 ? 1 : 0;
    return logons;
  }());
}

TEST_F(SimulatedSession, NothingIsPostedAfterTheCloseReturns) {
  ASSERT_TRUE(SwitchOn(2, "builtin on\ntick 10ms\nlatency 1\n"));
  ASSERT_EQ(0, Open());
  int handle = 0;
  ASSERT_EQ(0, LogOnAndOpen(&handle));
  ASSERT_TRUE(WaitForType(297, 5)) << "the model steps every 10 ms";
  EXPECT_EQ(0, eCloseApi());
  lumapi_ledger closed{};
  lumapi_ctl_ledger(&closed);
  // Long enough for dozens of steps, had the thread gone on.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  lumapi_ledger later{};
  lumapi_ctl_ledger(&later);
  EXPECT_EQ(closed.posted, later.posted);
  EXPECT_EQ(0, lumapi_sim_running());
}

TEST_F(SimulatedSession, OneSeedAndScenarioGiveOneCourseSessionAfterSession) {
  const std::string example = ExampleScenario();
  ASSERT_FALSE(example.empty());
  std::vector<std::vector<std::vector<uint8_t>>> runs;
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(SwitchOn(77, example));
    EventReceiver own;
    int value = OPEN_API_VALUE;
    ASSERT_EQ(0, eOpenApi(own.window(), &value));
    const std::vector<WCHAR> user = Wide(u"dispatcher");
    ASSERT_EQ(0, eLogon(user.data(), nullptr, nullptr, nullptr));
    int handle = 0;
    ASSERT_EQ(0, eOpenInterface(nullptr, nullptr, &handle));
    ASSERT_TRUE(own.WaitFor([](const std::vector<RecordView>& records) {
      for (const RecordView& record : records) {
        if (record.Type() == kEndOfRound && record.Text(24) == u"End of the afternoon round") return true;
      }
      return false;
    }));
    EXPECT_EQ(0, eCloseApi());
    std::vector<std::vector<uint8_t>> bytes;
    for (const RecordView& record : own.Records()) {
      bytes.push_back(record.bytes());
      if (record.Type() == kEndOfRound && record.Text(24) == u"End of the afternoon round") break;
    }
    runs.push_back(std::move(bytes));
  }
  EXPECT_GT(runs[0].size(), 20u);
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(SimulatedSession, WhenOffTheStandInBehavesAsItsControlsSay) {
  ASSERT_TRUE(SwitchOn(1, "builtin on\ntick 10ms\n"));
  ASSERT_EQ(0, Open());
  int handle = 0;
  ASSERT_EQ(0, LogOnAndOpen(&handle));
  ASSERT_EQ(0, eCloseApi());

  lumapi_sim_off();
  lumapi_ctl_reset();
  ASSERT_EQ(0, Open());
  EXPECT_EQ(0, lumapi_sim_running());
  int untouched = -7;
  EXPECT_EQ(0, LogOnAndOpen(&untouched));
  EXPECT_EQ(-7, untouched) << "no stored handle: the out-parameter is left as it is";
  EXPECT_EQ(0, eGetSignalStrength(4711)) << "any handle is fine to the plain stand-in";
  int count = HANDLE_LIST_CAPACITY;
  int handles[HANDLE_LIST_CAPACITY] = {};
  EXPECT_EQ(0, eGetAllInterfaceHandles(&count, handles));
  EXPECT_EQ(0, count);
  lumapi_ctl_set_open_interface_handle(55);
  const std::vector<WCHAR> connection = Wide(u"anything");
  EXPECT_EQ(0, eOpenInterface(connection.data(), nullptr, &untouched));
  EXPECT_EQ(55, untouched);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(receiver.Records().empty()) << "the plain stand-in posts nothing by itself";
}

TEST_F(SimulatedSession, ARefusedOpenStartsNoSimulation) {
  ASSERT_TRUE(SwitchOn(1, "builtin on\n"));
  lumapi_ctl_set_status("eOpenApi", 9, 1);
  EXPECT_EQ(9, Open());
  EXPECT_EQ(0, lumapi_sim_running());
}

// Requests of every kind (plain, with texts, with out-parameters, names), as a program makes them outside
// a session. Each returns its status; `touched` says whether an out-parameter was written.
struct OutsideRequest {
  const char* name;
  int (*call)(bool* touched);
};

const OutsideRequest kOutsideRequests[] = {
    {"eGetSignalStrength", [](bool*) { return eGetSignalStrength(1001); }},
    {"eSetBatteryMode", [](bool*) { return eSetBatteryMode(1001, 2); }},
    {"eGetConnectionInfo", [](bool*) { return eGetConnectionInfo(); }},
    {"eShutdown", [](bool*) { return eShutdown(); }},
    {"eLogon", [](bool*) {
       const std::vector<WCHAR> user = Wide(u"dispatcher");
       return eLogon(user.data(), nullptr, nullptr, nullptr);
     }},
    {"eOpenInterface", [](bool* touched) {
       int handle = -1;
       const int status = eOpenInterface(nullptr, nullptr, &handle);
       *touched = handle != -1;
       return status;
     }},
    {"eGetActiveInterface", [](bool* touched) {
       int handle = -1;
       const int status = eGetActiveInterface(&handle);
       *touched = handle != -1;
       return status;
     }},
    {"eGetStatistics", [](bool* touched) {
       StatisticsRecord statistics{-1, -1, -1, -1, -1, -1};
       const int status = eGetStatistics(1001, &statistics);
       *touched = statistics.bytesSent != -1 || statistics.connectTime != -1;
       return status;
     }},
    {"eGetConnectionNames", [](bool* touched) {
       WCHAR names[64];
       std::fill(std::begin(names), std::end(names), static_cast<WCHAR>('#'));
       const int status = eGetConnectionNames(names, 64);
       *touched = names[0] != '#';
       return status;
     }},
};

// Every request of the table gets `expected` and writes no out-parameter.
void ExpectOutsideRequests(int expected, const char* when) {
  for (const OutsideRequest& request : kOutsideRequests) {
    bool touched = false;
    EXPECT_EQ(expected, request.call(&touched)) << request.name << " " << when;
    EXPECT_FALSE(touched) << request.name << " " << when << ": no value without a session";
  }
}

TEST_F(SimulatedSession, RequestsWithoutASessionAreRefusedWithNoSession) {
  ASSERT_TRUE(SwitchOn(1, "latency 5\n"));
  ExpectOutsideRequests(LUMAPI_SIM_STATUS_NO_SESSION, "before eOpenApi");

  ASSERT_EQ(0, Open());
  int handle = -1;
  ASSERT_EQ(0, LogOnAndOpen(&handle)) << "the session is the simulation's as ever";
  EXPECT_EQ(0, eGetSignalStrength(handle));
  ASSERT_TRUE(WaitForType(297));
  ASSERT_EQ(0, eCloseApi());
  ExpectOutsideRequests(LUMAPI_SIM_STATUS_NO_SESSION, "after eCloseApi");
  EXPECT_EQ(0, eCloseApi()) << "closing again is no request";

  lumapi_ctl_set_status("eGetSignalStrength", 7, 1);
  EXPECT_EQ(7, eGetSignalStrength(1001)) << "a planned status still wins";

  lumapi_sim_off();
  ExpectOutsideRequests(0, "with the simulation off");
}

TEST_F(SimulatedSession, AfterARefusedOpenRequestsHaveNoSession) {
  ASSERT_TRUE(SwitchOn(1, "latency 0\n"));
  lumapi_ctl_set_status("eOpenApi", 9, 1);
  EXPECT_EQ(9, Open());
  ExpectOutsideRequests(LUMAPI_SIM_STATUS_NO_SESSION, "after a refused eOpenApi");
}

TEST(SimulationChoice, ABadScenarioIsRefusedWithItsLineAndChangesNothing) {
  lumapi_sim_off();
  const std::string text = "tick 100ms\nat 10 SignalStrength percent=4l\n";
  lumapi_sim_error error{};
  EXPECT_EQ(0, lumapi_sim_on(1, text.data(), text.size(), "field.scenario", &error));
  EXPECT_EQ(2, error.line);
  EXPECT_STREQ("field.scenario:2: percent: '4l' is not a number", error.message);
  EXPECT_EQ(0, lumapi_sim_on(1, text.data(), text.size(), nullptr, nullptr)) << "no error record is fine";

  EventReceiver receiver;
  int value = OPEN_API_VALUE;
  ASSERT_EQ(0, eOpenApi(receiver.window(), &value));
  EXPECT_EQ(0, lumapi_sim_running()) << "still off";
  eCloseApi();
}

TEST(SimulationChoice, ScenarioFilesAreReadOrTheirProblemNamed) {
  lumapi_sim_error error{};
  EXPECT_EQ(0, lumapi_sim_on_file(1, "no-such-file.scenario", &error));
  EXPECT_EQ(0, error.line);
  EXPECT_STREQ("no-such-file.scenario: cannot be read", error.message);
  EXPECT_EQ(0, lumapi_sim_on_file(1, nullptr, &error));

  const char* example = std::getenv("LUMAPIJ_SCENARIO_EXAMPLE");
  ASSERT_NE(nullptr, example);
  EXPECT_EQ(1, lumapi_sim_on_file(1, example, &error)) << error.message;
  lumapi_sim_off();
}

}  // namespace
