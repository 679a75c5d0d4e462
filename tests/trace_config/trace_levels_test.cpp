// The dispatcher's lines end to end, with no registry settings: tracing allowed and the trace library
// found next to the bridge. Only level 3 writes; the level is read anew for every line, so it may change
// while a session runs.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "program_folder.h"
#include "traced_bridge_test.h"

namespace trace_config {
namespace {

class TraceLevels : public TracedBridgeTest {};

TEST_F(TraceLevels, OnlyLevelThreeWritesTheMessageAndFailureLines) {
  ASSERT_TRUE(LoadBridge());
  const std::string library = InProgramFolder("lumtrace.dll");
  const TraceLibraryView trace(LoadedModule(library));
  ASSERT_TRUE(trace.complete()) << library << " was not loaded by JNI_OnLoad";
  ASSERT_EQ(0, Open());

  const struct {
    int level;
    bool traced;
  } cases[] = {{0, false}, {2, false}, {3, true}, {4, false}, {-3, false}, {3, true}, {0x103, false}};
  for (const auto& c : cases) {
    trace.Clear();
    trace.SetLevel(c.level);
    const int inRange = Dispatch(InRangeRecord(c.level), 9113);
    const int adapters = Dispatch(AdaptersRecord(), static_cast<uintptr_t>(-1));
    const std::vector<TraceLine> expected =
        c.traced ? std::vector<TraceLine>{MessageLine(9113, inRange), MessageLine(static_cast<uintptr_t>(-1), adapters),
                                          AdaptersFailureLine()}
                 : std::vector<TraceLine>{};
    EXPECT_EQ(expected, trace.Lines()) << "level " << c.level;
  }
  trace.SetLevel(0);
  EXPECT_EQ(0, Close());

  // Tracing never stands in the way of delivery: the callback ran at every level.
  const std::vector<fakejvm::CallRecord> calls = vm.callsTo("fire_eMsg_NetworkInRange");
  ASSERT_EQ(std::size(cases), calls.size());
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(fakejvm::Args{cases[i].level}, calls[i].args);
  EXPECT_TRUE(vm.callsTo("fire_eMsg_NetworkAdapters").empty()) << "delivered without its value class";
}

}  // namespace
}  // namespace trace_config
