// The simulation chosen through the environment, as a program that cannot call the control functions
// chooses it. The build runs this program once per environment; LUMAPIJ_EXPECT says what that one
// environment must give: "course" (the example scenario with its seed), "refused" (eOpenApi fails with
// LUMAPI_SIM_STATUS_BAD_SCENARIO) or "off".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "event_receiver.h"
#include "lumapi_control.h"
#include "lumapi_simulation.h"
#include "scenario_examples.h"
#include "service_api.h"

namespace {

std::string Expected() {
  const char* expected = std::getenv("LUMAPIJ_EXPECT");
  return expected != nullptr ? expected : "";
}

bool IsEndOfRound(const RecordView& record) {
  return record.Type() == 275 && record.Text(24) == u"End of the afternoon round";
}

// One session: open, log on, open the first interface, and every record up to the end of the round.
std::vector<std::vector<uint8_t>> Round() {
  EventReceiver receiver;
  int value = OPEN_API_VALUE;
  EXPECT_EQ(0, eOpenApi(receiver.window(), &value));
  const WCHAR user[] = {'u', 0};
  EXPECT_EQ(0, eLogon(user, nullptr, nullptr, nullptr));
  int handle = 0;
  EXPECT_EQ(0, eOpenInterface(nullptr, nullptr, &handle));
  EXPECT_TRUE(receiver.WaitFor([](const std::vector<RecordView>& records) {
    for (const RecordView& record : records) {
      if (IsEndOfRound(record)) return true;
    }
    return false;
  }));
  eCloseApi();
  std::vector<std::vector<uint8_t>> bytes;
  for (const RecordView& record : receiver.Records()) {
    bytes.push_back(record.bytes());
    if (IsEndOfRound(record)) break;
  }
  return bytes;
}

TEST(EnvironmentChoice, TheEnvironmentDecidesUntilAControlFunctionDoes) {
  lumapi_ctl_reset();
  const std::string expected = Expected();
  ASSERT_TRUE(expected == "course" || expected == "refused" || expected == "off") << "LUMAPIJ_EXPECT=" << expected;
  if (expected == "course") {
    EXPECT_EQ(LUMAPI_SIM_STATUS_NO_SESSION, eGetSignalStrength(1001)) << "switched on, but no session yet";
    const std::vector<std::vector<uint8_t>> fromEnvironment = Round();
    EXPECT_EQ(LUMAPI_SIM_STATUS_NO_SESSION, eGetSignalStrength(1001)) << "the session is closed";
    EXPECT_GT(fromEnvironment.size(), 20u);
    const std::string example = ExampleScenario();
    ASSERT_EQ(1, lumapi_sim_on(2024, example.data(), example.size(), nullptr, nullptr));
    EXPECT_EQ(fromEnvironment, Round()) << "the seed and scenario of the environment are those given";
    ASSERT_EQ(1, lumapi_sim_on(2025, example.data(), example.size(), nullptr, nullptr));
    EXPECT_NE(fromEnvironment, Round()) << "another seed, another course";
  } else {
    if (expected == "off") {
      EXPECT_EQ(0, eGetSignalStrength(1001)) << "switched off, the plain stand-in answers";
    }
    EventReceiver receiver;
    int value = OPEN_API_VALUE;
    EXPECT_EQ(expected == "refused" ? LUMAPI_SIM_STATUS_BAD_SCENARIO : 0, eOpenApi(receiver.window(), &value));
    EXPECT_EQ(0, lumapi_sim_running());
    eCloseApi();
    // A choice made through the control functions wins over the environment.
    ASSERT_EQ(1, lumapi_sim_on(1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(0, eOpenApi(receiver.window(), &value));
    EXPECT_EQ(1, lumapi_sim_running());
    EXPECT_TRUE(receiver.WaitFor([](const std::vector<RecordView>& records) { return !records.empty(); }));
    eCloseApi();
  }
  lumapi_sim_off();
  EXPECT_EQ(1, lumapi_ctl_wait_all_freed(20000));
  lumapi_ctl_reset();
}

}  // namespace
