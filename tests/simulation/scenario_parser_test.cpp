// Scenario texts: the settings and timeline they give, and the error, with its line, for each kind of
// mistake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario.h"

namespace {

using lumapi_sim::ParseScenario;
using lumapi_sim::Scenario;
using lumapi_sim::ScenarioError;
using lumapi_sim::TimelineStart;

Scenario Parsed(const std::string& text) {
  ScenarioError error;
  std::optional<Scenario> scenario = ParseScenario(text, &error);
  EXPECT_TRUE(scenario.has_value()) << "line " << error.line << ": " << error.message << "\nin:\n" << text;
  return scenario.value_or(Scenario());
}

TEST(ScenarioSettings, AFileReplacesTheBuiltInScenarioUnlessItSaysOtherwise) {
  struct Case {
    const char* text;
    bool builtin;
    int64_t tickMs;
    int64_t latencyMs;
    TimelineStart start;
  };
  const Case cases[] = {
      {"", false, 500, 20, TimelineStart::Open},
      {"# only a comment\n\n   \t\n", false, 500, 20, TimelineStart::Open},
      {"builtin on\n", true, 500, 20, TimelineStart::Open},
      {"builtin off\ntick 2s\n", false, 2000, 20, TimelineStart::Open},
      {"tick 250ms\nlatency 0\n", false, 250, 0, TimelineStart::Open},
      {"latency 1.5s\nstart logon\n", false, 500, 1500, TimelineStart::Logon},
      {"start interface # after the first eOpenInterface\r\n", false, 500, 20, TimelineStart::Interface},
      {"\xEF\xBB\xBF" "builtin on\n", true, 500, 20, TimelineStart::Open},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Scenario scenario = Parsed(c.text);
    EXPECT_EQ(c.builtin, scenario.builtin);
    EXPECT_EQ(c.tickMs, scenario.tickMs);
    EXPECT_EQ(c.latencyMs, scenario.latencyMs);
    EXPECT_EQ(c.start, scenario.start);
    EXPECT_TRUE(scenario.entries.empty());
  }
  EXPECT_TRUE(lumapi_sim::BuiltinScenario().builtin);
}

TEST(ScenarioTimeline, TimesAreAbsoluteOrAfterThePreviousLineAndEventsComeInTimeOrder) {
  const Scenario scenario = Parsed(
      "at 1000 NetworkInRange\n"
      "at +250ms eMsg_NetworkOutOfRange\n"  // 1250
      "at 0.5s SignalStrength percent=1\n"  // 500
      "at +1s 263\n"                         // 1500: a code without an event
      "at 500 297 percent=2\n"               // 500 as well, after the line above it of that time
      "at 0 Shutdown\n");
  struct Expected {
    int64_t atMs;
    uint32_t code;
    int line;
  };
  const Expected expected[] = {{0, 295, 6}, {500, 297, 3}, {500, 297, 5}, {1000, 279, 1}, {1250, 281, 2}, {1500, 263, 4}};
  ASSERT_EQ(std::size(expected), scenario.entries.size());
  for (size_t i = 0; i < scenario.entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].atMs, scenario.entries[i].atMs);
    EXPECT_EQ(expected[i].code, scenario.entries[i].code);
    EXPECT_EQ(expected[i].line, scenario.entries[i].line);
  }
  EXPECT_EQ(nullptr, scenario.entries.back().layout->name) << "263 has no event, so its record is raw";
}

TEST(ScenarioErrors, EachMistakeIsReportedWithItsLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;  // a part of the message
  };
  const Case cases[] = {
      {"at 10 SignalStrenght percent=3\n", 1, "unknown event 'SignalStrenght' (did you mean SignalStrength?)"},
      {"\n\nat 10 Foo\n", 3, "unknown event 'Foo'"},
      {"at 10 SignalStrength percnt=3\n", 1, "SignalStrength has no field 'percnt' (fields: handle, result, percent, dbm"},
      {"at 10 SignalStrength percent\n", 1, "expected <field>=<value>, found 'percent'"},
      {"at 10 SignalStrength percent=3 percent=4\n", 1, "'percent' is given twice"},
      {"at 10 SignalStrength percent=3 param3=4\n", 1, "'param3' sets what 'percent' set"},
      {"at 10 SignalStrength percent=x\n", 1, "percent: 'x' is not a number"},
      {"at 10 SignalStrength percent=4294967296\n", 1, "percent: '4294967296' is out of range"},
      {"at 10 SignalStrength percent=\"3\"\n", 1, "percent takes no quoted text"},
      {"at 10 SignalStrength handle=first\n", 1, "a handle is a number or 'active'"},
      {"at 10 RFModemStatus field27=256\n", 1, "field27: '256' is out of range (-128 to 255)"},
      {"at 10 RFModemStatus field34=-1\n", 1, "field34: '-1' is out of range (0 to 65535)"},
      {"at 10 RFModemStatus data=hex:0g\n", 1, "data: hex: '0g' is not a hexadecimal byte"},
      {"at 10 RFModemStatus data=hex:123\n", 1, "even number of hexadecimal digits"},
      {"at 10 ConnectionInfo address1=192.168.1\n", 1, "is not an IPv4 address"},
      {"at 10 ConnectionInfo address1=1.2.3.256\n", 1, "is not an IPv4 address"},
      {"at 10 ConnectionInfo loggedon=maybe\n", 1, "'maybe' is not a flag"},
      {"at 10 NetworkAdapters names=\"a|b|c|d|e|f|g|h|i|j|k\"\n", 1, "11 adapter names, at most 10 fit"},
      {"at 10 Logon text=\"unclosed\n", 1, "a quoted text is not closed"},
      {"at 10 Logon text=\"\\q\"\n", 1, "unknown escape \\q"},
      {"at 10 Logon text=\"\\u12\"\n", 1, "\\u needs four hexadecimal digits"},
      {"at 10 Logon text=\"\xC3\x28\"\n", 1, "not valid UTF-8"},
      {"at 10 Logon text=\"a\"b\n", 1, "no space after a quoted text"},
      {"at 10 Logon te\"xt\n", 1, "a quote inside a word"},
      {"at ten Logon\n", 1, "time: 'ten' is not a duration"},
      {"at 1.5 Logon\n", 1, "milliseconds are whole"},
      {"at 1.2345s Logon\n", 1, "at most three decimals"},
      {"at 25h Logon\n", 1, "is not a duration"},
      {"at 2592000001 Logon\n", 1, "is longer than 2592000000 ms"},
      {"at 2592000000 Logon\nat +1 Logon\n", 2, "later than 30 days"},
      {"at 10\n", 1, "at needs a time and an event"},
      {"at 10 4294967296\n", 1, "event code: '4294967296' is out of range"},
      {"at 10 263 text=\"x\"\n", 1, "a record given by its code has no field 'text'"},
      {"at 10 263 payload=abcd\n", 1, "a payload is hex:<bytes>"},
      {"tick 5ms\n", 1, "tick: at least 10 ms"},
      {"tick 2m\n", 1, "is not a duration"},
      {"latency 11s\n", 1, "longer than 10000 ms"},
      {"builtin yes\n", 1, "builtin is on or off, not 'yes'"},
      {"builtin\n", 1, "builtin takes one value"},
      {"answers maybe\n", 1, "answers is on or off, not 'maybe'"},
      {"recorded 1\n", 1, "recorded is on or off, not '1'"},
      {"answers off\nanswers on\n", 2, "answers is set already, on line 1"},
      // A recording's last line without its line break is what a crash left: refused, with its line.
      {"recorded on\nat 10 Logon result=0\nat 20 Logon result=1", 3, "ends in the middle of this line"},
      {"recorded on\nat 10 Logon text=\"abc\"\nat 20 Logon text=\"ab", 3, "a quoted text is not closed"},
      {"recorded on\nat 10 Logon\nat 2", 3, "at needs a time and an event"},
      {"recorded on\nat 10 Logon\nat 20 Logon result=0x", 3, "'0x' is not a number"},
      {"start later\n", 1, "start is open, logon or interface, not 'later'"},
      {"tick 1s\n# again\ntick 2s\n", 3, "tick is set already, on line 1"},
      {"every 10 Logon\n", 1, "unknown statement 'every'"},
      {"\"at\" 10 Logon\n", 1, "a statement starts with a keyword"},
      {"at 10 Logon\x01\n", 1, "control character (byte 1)"},
      {"at 10 Logon\nat 20 Logon\x7f\n", 2, "control character (byte 127)"},
      {"at 10 Logon text=\"" "\xF0\x9F\x98" "\"\n", 1, "not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScenarioError error;
    EXPECT_FALSE(ParseScenario(c.text, &error).has_value());
    EXPECT_EQ(c.line, error.line);
    EXPECT_NE(std::string::npos, error.message.find(c.message)) << error.message;
  }
}

TEST(ScenarioErrors, ATextIsBoundByItsEventsAndItsLinesNotByItsSize) {
  ScenarioError error;
  std::string comments;
  while (comments.size() <= (size_t{2} << 20)) comments += "# a comment of a large text\n";
  EXPECT_TRUE(ParseScenario(comments, &error).has_value()) << error.message;
  EXPECT_TRUE(ParseScenario("at 86400001 Logon\n", &error).has_value()) << "a day is not a bound: " << error.message;
  std::string events;
  for (size_t i = 0; i <= lumapi_sim::kMaxHeldEntries; ++i) events += "at 1 Logon\n";
  EXPECT_FALSE(ParseScenario(events, &error).has_value());
  EXPECT_EQ(static_cast<int>(lumapi_sim::kMaxHeldEntries) + 1, error.line);
  EXPECT_NE(std::string::npos, error.message.find("more than 100000 events")) << error.message;

  EXPECT_FALSE(ParseScenario("builtin on\n# " + std::string(16400, 'x') + "\n", &error).has_value());
  EXPECT_EQ(2, error.line);
  EXPECT_NE(std::string::npos, error.message.find("longer than 16384 bytes"));
  // A recorded text of 2000 units, each written as an escape, fits on one line.
  std::string escaped;
  for (int i = 0; i < 2000; ++i) escaped += "\\u0001";
  EXPECT_TRUE(ParseScenario("at 0 NetworkMessage text=\"" + escaped + "\"\n", &error).has_value()) << error.message;
}

TEST(ScenarioSettings, ARecordingSwitchesTheAnswersOffAndChecksItsLastLine) {
  struct Case {
    const char* text;
    bool answers;
    bool recorded;
  };
  const Case cases[] = {
      {"", true, false},
      {"answers off\n", false, false},
      {"answers on\nrecorded on\n", true, true},
      {"recorded off\nat 10 Logon", true, false},  // a hand-written last line may end without a break
      {"recorded on\r\nanswers off\r\nat 10 Logon\r\n", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Scenario scenario = Parsed(c.text);
    EXPECT_EQ(c.answers, scenario.answers);
    EXPECT_EQ(c.recorded, scenario.recorded);
  }
}

TEST(ScenarioErrors, TheMessageNamesTheSourceAndTheLine) {
  ScenarioError error;
  error.line = 7;
  error.message = "unknown event 'Foo'";
  EXPECT_EQ("trip.scenario:7: unknown event 'Foo'", lumapi_sim::DescribeError("trip.scenario", error));
  error.line = 0;
  error.message = "cannot be read";
  EXPECT_EQ("trip.scenario: cannot be read", lumapi_sim::DescribeError("trip.scenario", error));
}

}  // namespace
