// Scenario input that no one wrote on purpose: random bytes, cut-off files and damaged lines must give
// an error that names a line of the input, never a crash or a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "prng.h"
#include "scenario.h"
#include "scenario_examples.h"

namespace {

using lumapi_sim::ParseScenario;
using lumapi_sim::ScenarioError;

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

// Parses `text`; when it is refused, the line must be one of its lines (0 only for the whole input).
void ExpectParsedOrLocated(const std::string& text) {
  ScenarioError error;
  if (ParseScenario(text, &error).has_value()) return;
  EXPECT_GE(error.line, 0);
  EXPECT_LE(error.line, LineCount(text));
  EXPECT_FALSE(error.message.empty());
}

TEST(ScenarioFuzz, RandomBytesGiveErrorsNotCrashes) {
  lumapi_sim::Prng prng(20240611);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text(prng.Next() % 300, '\0');
    for (char& c : text) c = static_cast<char>(prng.Next() & 0xFF);
    ScenarioError error;
    if (!ParseScenario(text, &error).has_value()) ++refused;
    ExpectParsedOrLocated(text);
  }
  EXPECT_GT(refused, 2900) << "random bytes are almost never a scenario";
}

TEST(ScenarioFuzz, EveryCutOfTheExampleParsesOrNamesALine) {
  const std::string example = ExampleScenario();
  ASSERT_FALSE(example.empty());
  for (size_t length = 0; length <= example.size(); ++length) ExpectParsedOrLocated(example.substr(0, length));
}

TEST(ScenarioFuzz, DamagedExamplesParseOrNameALine) {
  const std::string example = ExampleScenario();
  ASSERT_FALSE(example.empty());
  const char kPieces[] = {'"', '=', '\\', '#', ' ', '\n', '+', '-', 'x', '0', '\x80', '\xFF', '\x00', '|'};
  lumapi_sim::Prng prng(7);
  for (int round = 0; round < 3000; ++round) {
    std::string text = example;
    for (int change = 0; change < 1 + static_cast<int>(prng.Next() % 4); ++change) {
      const size_t at = prng.Next() % text.size();
      switch (prng.Next() % 3) {
        case 0: text[at] = kPieces[prng.Next() % sizeof kPieces]; break;
        case 1: text.insert(at, 1, kPieces[prng.Next() % sizeof kPieces]); break;
        default: text.erase(at, 1 + prng.Next() % 8); break;
      }
      if (text.empty()) text = "x";
    }
    ExpectParsedOrLocated(text);
  }
}

TEST(ScenarioFuzz, ABrokenLineInTheExampleIsTheLineReported) {
  const std::string example = ExampleScenario();
  // Line 14 of the example is "at +200  SignalStrength percent=41 dbm=-87".
  std::string broken = example;
  const size_t at = broken.find("percent=41");
  ASSERT_NE(std::string::npos, at);
  broken.replace(at, 10, "percent=4l");
  ScenarioError error;
  EXPECT_FALSE(ParseScenario(broken, &error).has_value());
  EXPECT_EQ(14, error.line);
  EXPECT_EQ("percent: '4l' is not a number", error.message);
}

}  // namespace
