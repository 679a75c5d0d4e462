// The statuses the stand-in's operations return, as the control interface plans them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumapi_control.h"
#include "operation_table.h"
#include "service_api.h"

namespace {

class LumapiStatus : public ::testing::Test {
 protected:
  void SetUp() override { lumapi_ctl_reset(); }
  void TearDown() override { lumapi_ctl_reset(); }
};

struct PlanStep {
  bool push;  // false: lumapi_ctl_set_status
  int status;
  int times;
};

struct PlanCase {
  const char* name;
  std::vector<PlanStep> steps;
  std::vector<int> expected;  // statuses of consecutive calls
};

TEST_F(LumapiStatus, PlansGiveTheirStatusesInOrder) {
  const std::vector<PlanCase> cases = {
      {"nothing planned", {}, {0, 0, 0}},
      {"once", {{false, 7, 1}}, {7, 0, 0}},
      {"twice", {{false, 7, 2}}, {7, 7, 0}},
      {"always", {{false, 7, -1}}, {7, 7, 7, 7, 7}},
      {"a later setting replaces", {{false, 7, -1}, {false, 9, 1}}, {9, 0, 0}},
      {"a setting replaces a queue", {{true, 1, 1}, {true, 2, 1}, {false, 3, 1}}, {3, 0}},
      {"35 once, then 0 once", {{true, 35, 1}, {true, 0, 1}, {true, 4, 1}}, {35, 0, 4, 0}},
      {"queued behind counted steps", {{false, 5, 2}, {true, 6, 1}}, {5, 5, 6, 0}},
      {"queued behind always is never reached", {{false, 3, -1}, {true, 4, 1}}, {3, 3, 3}},
      {"always after a counted step", {{true, 8, 1}, {true, 9, -1}}, {8, 9, 9, 9}},
      {"zero times clears", {{false, 7, -1}, {false, 5, 0}}, {0, 0}},
      {"pushing zero times adds nothing", {{true, 5, 0}, {true, 6, 1}}, {6, 0}},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    lumapi_ctl_reset();
    for (const PlanStep& step : c.steps) {
      if (step.push) {
        lumapi_ctl_push_status("eGetSignalQuality", step.status, step.times);
      } else {
        lumapi_ctl_set_status("eGetSignalQuality", step.status, step.times);
      }
    }
    std::vector<int> got;
    for (size_t i = 0; i < c.expected.size(); ++i) got.push_back(eGetSignalQuality(1));
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(eGetSignalStrength(1), 0) << "a plan belongs to its own operation";
  }
}

TEST_F(LumapiStatus, ResetForgetsPlans) {
  lumapi_ctl_set_status("eLogoff", 12, -1);
  lumapi_ctl_push_status("eShutdown", 13, 1);
  lumapi_ctl_reset();
  EXPECT_EQ(eLogoff(), 0);
  EXPECT_EQ(eShutdown(), 0);
}

TEST_F(LumapiStatus, EveryOperationReturnsItsOwnPlannedStatus) {
  const std::vector<OperationCase>& operations = AllOperations();
  ASSERT_EQ(operations.size(), 34u);
  for (size_t i = 0; i < operations.size(); ++i) {
    lumapi_ctl_set_status(operations[i].name.c_str(), 100 + static_cast<int>(i), -1);
  }
  for (size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE(operations[i].name);
    EXPECT_EQ(operations[i].call(), 100 + static_cast<int>(i));
  }
}

}  // namespace
