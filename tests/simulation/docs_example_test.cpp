// The scenario format's documentation shows the example file whole; the copy there must be the file, and
// the file a scenario whose course is the one the documentation tells.
#include <gtest/gtest.h>

#include <string>

#include "scenario.h"
#include "scenario_examples.h"

namespace {

// The first ```-fenced block after the line that names the example file.
std::string DocumentedExample(const std::string& document) {
  const size_t named = document.find("docs/examples/delivery-round.scenario");
  if (named == std::string::npos) return std::string();
  const size_t fence = document.find("```", named);
  if (fence == std::string::npos) return std::string();
  const size_t begin = document.find('\n', fence);
  const size_t end = document.find("\n```", begin);
  if (begin == std::string::npos || end == std::string::npos) return std::string();
  return document.substr(begin + 1, end - begin);
}

TEST(DocumentedExample, TheDocumentShowsTheExampleFileAsItIs) {
  const std::string example = ExampleScenario();
  ASSERT_FALSE(example.empty()) << "LUMAPIJ_SCENARIO_EXAMPLE names no readable file";
  const std::string document = ReadFileText(std::getenv("LUMAPIJ_SCENARIO_DOC"));
  ASSERT_FALSE(document.empty()) << "LUMAPIJ_SCENARIO_DOC names no readable file";
  EXPECT_EQ(example, DocumentedExample(document)) << "docs/scenario-format.md shows another example";
}

TEST(DocumentedExample, TheExampleIsTheScenarioTheDocumentDescribes) {
  lumapi_sim::ScenarioError error;
  const std::optional<lumapi_sim::Scenario> scenario = lumapi_sim::ParseScenario(ExampleScenario(), &error);
  ASSERT_TRUE(scenario.has_value()) << "line " << error.line << ": " << error.message;
  EXPECT_TRUE(scenario->builtin);
  EXPECT_EQ(lumapi_sim::TimelineStart::Interface, scenario->start);
  EXPECT_EQ(250, scenario->tickMs);
  EXPECT_EQ(10, scenario->latencyMs);
  ASSERT_EQ(13u, scenario->entries.size());
  EXPECT_EQ(275u, scenario->entries.front().code);
  EXPECT_EQ(275u, scenario->entries.back().code);
  EXPECT_EQ(2550, scenario->entries.back().atMs) << "the round ends 2.55 s after the interface opened";
}

}  // namespace
