// The trace gate: which calls reach the trace library, and that the arguments arrive intact.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "lumtrace_control.h"
#include "trace/trace_client.h"

namespace {

struct Line {
  std::string component;
  std::string text;
};

std::vector<Line> TracedLines() {
  std::vector<Line> lines;
  for (int i = 0; i < lumtrace_ctl_line_count(); ++i) {
    char component[64] = {};
    char text[256] = {};
    lumtrace_ctl_get_line(i, component, sizeof component, text, sizeof text);
    lines.push_back({component, text});
  }
  return lines;
}

HMODULE LoadTraceLibrary(const char* path) {
  HMODULE module = LoadLibraryA(path);
  EXPECT_NE(module, nullptr) << path;
  return module;
}

class TracePrintfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lumtrace_ctl_clear();
    lumtrace_ctl_set_level(TRACE_LEVEL_ON);
  }
  void TearDown() override { lumtrace_ctl_set_level(0); }
};

TEST_F(TracePrintfTest, OnlyLevelThreeOpensTheGate) {
  TraceClient client(LoadTraceLibrary("lumtrace.dll"), true);
  const struct {
    int level;
    bool traced;
  } cases[] = {{0, false}, {2, false}, {3, true}, {4, false}, {-3, false}, {0x103, false}};
  for (const auto& c : cases) {
    lumtrace_ctl_clear();
    lumtrace_ctl_set_level(c.level);
    EXPECT_EQ(TracePrintf(&client, "LUMAPIJ", "API Message %d - %d.", 7, -9), c.traced) << "level " << c.level;
    EXPECT_EQ(lumtrace_ctl_line_count(), c.traced ? 1 : 0) << "level " << c.level;
  }
}

TEST_F(TracePrintfTest, ArgumentsReachTheLibraryUnformattedAndIntact) {
  TraceClient client(LoadTraceLibrary("lumtrace.dll"), true);
  ASSERT_TRUE(TracePrintf(&client, "LUMAPIJ", "API Message %d - %d.", 9113, -2147483647 - 1));
  ASSERT_TRUE(TracePrintf(&client, "LUMAPIJ", "API Failed firing eMsg_Adapters."));
  const std::vector<Line> lines = TracedLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].component, "LUMAPIJ");
  EXPECT_EQ(lines[0].text, "API Message 9113 - -2147483648.");
  EXPECT_EQ(lines[1].text, "API Failed firing eMsg_Adapters.");
}

TEST_F(TracePrintfTest, LevelIsReadAnewAtEveryCall) {
  TraceClient client(LoadTraceLibrary("lumtrace.dll"), true);
  EXPECT_TRUE(TracePrintf(&client, "LUMAPIJ", "one"));
  lumtrace_ctl_set_level(2);
  EXPECT_FALSE(TracePrintf(&client, "LUMAPIJ", "two"));
  lumtrace_ctl_set_level(3);
  EXPECT_TRUE(TracePrintf(&client, "LUMAPIJ", "three"));
  const std::vector<Line> lines = TracedLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "three");
}

TEST_F(TracePrintfTest, ClosedGateCallsNothing) {
  TraceClient disabled(LoadTraceLibrary("lumtrace.dll"), false);
  TraceClient unloaded(nullptr, true);
  TraceClient withoutLevel(LoadTraceLibrary("nolevel\\lumtrace.dll"), true);
  ASSERT_NE(withoutLevel.module(), nullptr);
  const struct {
    const char* what;
    const TraceClient* client;
  } cases[] = {{"disabled component", &disabled},
               {"no client", nullptr},
               {"library not loaded", &unloaded},
               {"library without tracelevel", &withoutLevel}};
  for (int level : {2, 3, 4}) {
    lumtrace_ctl_set_level(level);
    for (const auto& c : cases) {
      EXPECT_FALSE(TracePrintf(c.client, "LUMAPIJ", "API Message %d - %d.", 1, 2)) << c.what << " at " << level;
    }
  }
  EXPECT_EQ(lumtrace_ctl_line_count(), 0);
}

}  // namespace
