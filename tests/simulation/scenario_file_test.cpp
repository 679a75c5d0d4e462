// Scenario files: read once to check every line, then (times in order) read again line by line at each
// replay, with no bound on their size or number of events; out of order, held and sorted as a text is.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "scenario.h"
#include "scenario_file.h"

namespace {

using lumapi_sim::ParseScenarioFile;
using lumapi_sim::Scenario;
using lumapi_sim::ScenarioEntry;
using lumapi_sim::ScenarioError;

std::string TempPath(const std::string& name) { return testing::TempDir() + "lumapij-" + name; }

void Write(const std::string& path, const std::string& text, const char* mode = "wb") {
  FILE* file = fopen(path.c_str(), mode);
  ASSERT_NE(nullptr, file) << path;
  ASSERT_EQ(text.size(), fwrite(text.data(), 1, text.size(), file));
  fclose(file);
}

std::vector<ScenarioEntry> Replayed(const Scenario& scenario) {
  std::vector<ScenarioEntry> entries;
  const std::unique_ptr<lumapi_sim::TimelineReader> reader = lumapi_sim::OpenTimeline(scenario);
  while (std::optional<ScenarioEntry> entry = reader->Next()) entries.push_back(std::move(*entry));
  return entries;
}

// `count` SignalStrength lines, one a millisecond, each about 60 bytes.
std::string ManyEvents(size_t count) {
  std::string text = "recorded on\nanswers off\n";
  for (size_t i = 0; i < count; ++i) {
    text += "at " + std::to_string(i) + " SignalStrength handle=1001 result=0 percent=" + std::to_string(i % 101) +
            " dbm=-70\n";
  }
  return text;
}

TEST(ScenarioFile, InOrderItIsReadAsItReplaysWithNoBoundOnSizeOrEvents) {
  const std::string path = TempPath("many.scenario");
  const size_t count = 120000;  // more than a held scenario may have, and over 1 MiB
  const std::string text = ManyEvents(count);
  ASSERT_GT(text.size(), size_t{1} << 20);
  Write(path, text);
  ScenarioError error;
  std::optional<Scenario> scenario = ParseScenarioFile(path, &error);
  ASSERT_TRUE(scenario.has_value()) << error.line << ": " << error.message;
  EXPECT_TRUE(scenario->entries.empty()) << "nothing of the timeline is held";
  ASSERT_NE(nullptr, scenario->streamed);
  EXPECT_TRUE(scenario->recorded);
  EXPECT_FALSE(scenario->answers);
  for (int replay = 0; replay < 2; ++replay) {  // each session reads it from its start
    const std::vector<ScenarioEntry> entries = Replayed(*scenario);
    ASSERT_EQ(count, entries.size());
    for (size_t i = 0; i < count; i += 9973) {
      EXPECT_EQ(static_cast<int64_t>(i), entries[i].atMs);
      EXPECT_EQ(static_cast<int>(i) + 3, entries[i].line);
      EXPECT_EQ(297u, entries[i].code);
    }
  }
  remove(path.c_str());
}

TEST(ScenarioFile, OutOfOrderItIsHeldAndSortedUpToItsBound) {
  const std::string path = TempPath("unordered.scenario");
  Write(path, "at 300 NetworkInRange\nbuiltin on\nat 100 NetworkOutOfRange\r\nat +50 NetworkCongested\n");
  ScenarioError error;
  std::optional<Scenario> scenario = ParseScenarioFile(path, &error);
  ASSERT_TRUE(scenario.has_value()) << error.message;
  EXPECT_EQ(nullptr, scenario->streamed);
  EXPECT_TRUE(scenario->builtin);
  const std::vector<ScenarioEntry> entries = Replayed(*scenario);
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ(100, entries[0].atMs);
  EXPECT_EQ(150, entries[1].atMs);
  EXPECT_EQ(300, entries[2].atMs);

  // Too many to hold: refused at the first line whose time goes back.
  std::string many = ManyEvents(lumapi_sim::kMaxHeldEntries + 1);
  many += "at 5 NetworkInRange\n";
  Write(path, many);
  EXPECT_FALSE(ParseScenarioFile(path, &error).has_value());
  EXPECT_EQ(static_cast<int>(lumapi_sim::kMaxHeldEntries) + 4, error.line);
  EXPECT_NE(std::string::npos, error.message.find("its times must be in order")) << error.message;
  remove(path.c_str());
}

TEST(ScenarioFile, MistakesAreReportedWithTheirLineAsInAText) {
  struct Case {
    std::string text;
    int line;
    const char* message;
  };
  const std::string longLine = "# " + std::string(100000, 'x') + "\n";  // longer than a block of reading
  const Case cases[] = {
      {"at 0 Logon\n" + longLine + "at 1 Logon\n", 2, "longer than 16384 bytes"},
      {"at 0 Logon\nat 1 SignalStrenght\n", 2, "did you mean SignalStrength?"},
      {"recorded on\nat 0 Logon\nat 1 Logon result=0", 3, "ends in the middle of this line"},
      {"at 2592000001 Logon\n", 1, "is longer than 2592000000 ms"},
  };
  const std::string path = TempPath("mistakes.scenario");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Write(path, c.text);
    ScenarioError error;
    EXPECT_FALSE(ParseScenarioFile(path, &error).has_value());
    EXPECT_EQ(c.line, error.line);
    EXPECT_NE(std::string::npos, error.message.find(c.message)) << error.message;
  }
  remove(path.c_str());
  ScenarioError error;
  EXPECT_FALSE(ParseScenarioFile(TempPath("no-such.scenario"), &error).has_value());
  EXPECT_EQ(0, error.line);
  EXPECT_EQ("cannot be read", error.message);
}

TEST(ScenarioFile, AFileThatChangesAfterTheCheckReplaysOnlyWhatWasChecked) {
  const std::string path = TempPath("changing.scenario");
  Write(path, "at 0 NetworkInRange\nat 10 NetworkOutOfRange\n");
  ScenarioError error;
  std::optional<Scenario> scenario = ParseScenarioFile(path, &error);
  ASSERT_TRUE(scenario.has_value()) << error.message;
  // Lines added later (a recording still being written) are not part of this replay.
  Write(path, "at 20 NetworkInRange\n", "ab");
  EXPECT_EQ(2u, Replayed(*scenario).size());
  // A file rewritten with a mistake ends the timeline where the mistake is; nothing past it is posted.
  Write(path, "at 0 NetworkInRange\nat 10 Network\n");
  const std::vector<ScenarioEntry> entries = Replayed(*scenario);
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ(279u, entries[0].code);
  remove(path.c_str());
  EXPECT_TRUE(Replayed(*scenario).empty()) << "a file that is gone gives an empty timeline";
}

}  // namespace
