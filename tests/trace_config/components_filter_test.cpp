// Which "Components" values let the bridge trace. The client reads the registry once per load of
// lumapij, in its JNI_OnLoad, so each case runs in a process of its own with the registry fixture of the same name
// (fixtures/components.reg.in, configured per case by CMakeLists.txt) and is selected with
// --gtest_filter=Components/ComponentsFilter.*/<name>. A case first checks that the registry holds
// exactly the value it was written for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_folder.h"
#include "registry_data.h"
#include "traced_bridge_test.h"

namespace trace_config {
namespace {

// "OTHER OTHER ... OTHER" followed by `tail`: a list that names many components but never this one.
std::string OtherNames(size_t length, const std::string& tail) {
  std::string names;
  while (names.size() + 6 <= length - tail.size()) names += "OTHER ";
  names.append(length - tail.size() - names.size(), 'X');
  return names + tail;
}

struct ComponentsCase {
  const char* name;
  Presence presence;
  std::string bytes;  // the value's data as stored: a string value ends with its terminator
  bool traces;
};

std::string Text(const std::string& text) { return text + '\0'; }

const std::vector<ComponentsCase>& Cases() {
  static const std::vector<ComponentsCase> cases = {
      {"no_key", Presence::NoKey, "", true},
      {"no_value", Presence::NoValue, "", true},
      {"empty", Presence::Value, Text(""), true},
      {"lower_case", Presence::Value, Text("lumapij"), true},
      {"among_others", Presence::Value, Text("OTHER  LuMaPiJ LUMTRCTL"), true},
      {"last_of_several", Presence::Value, Text("LUMTRCTL OTHER LUMAPIJ"), true},
      {"part_of_longer_name", Presence::Value, Text("XLUMAPIJ"), false},
      {"name_with_suffix", Presence::Value, Text("LUMAPIJX OTHER"), false},
      {"joined_by_comma", Presence::Value, Text("LUMAPIJ,OTHER"), false},
      {"single_space", Presence::Value, Text(" "), false},
      {"only_trace_controller", Presence::Value, Text("LUMTRCTL"), false},
      // The room for the list is 1022 bytes, terminator included: 1021 characters are read and decide...
      {"longest_readable", Presence::Value, Text(OtherNames(1021, "")), false},
      // ...one more cannot be read, and counts as no list at all.
      {"too_long_to_read", Presence::Value, Text(OtherNames(1022, "")), true},
      {"very_long", Presence::Value, Text(OtherNames(4000, " LUMAPIJ")), true},
      // Binary data has no terminator: the text ends with the data.
      {"unterminated", Presence::Value, "OTHER LUMAPIJ", true},
      {"unterminated_filling_the_room", Presence::Value, OtherNames(1022, ""), false},
      {"unterminated_name_at_the_end", Presence::Value, OtherNames(1022, " LUMAPIJ"), true},
      // The text ends at its first zero byte, whatever follows.
      {"name_behind_a_zero", Presence::Value, std::string("OTHER\0 LUMAPIJ", 14), false},
  };
  return cases;
}

class ComponentsFilter : public TracedBridgeTest, public ::testing::WithParamInterface<ComponentsCase> {};

TEST_P(ComponentsFilter, DecidesWhetherTheDispatcherTraces) {
  const ComponentsCase& c = GetParam();
  const RegistryData stored = ReadRegistryData("SOFTWARE\\Korvex\\Airvane\\Trace", "Components");
  ASSERT_EQ(c.presence, stored.presence) << "the registry does not hold the fixture of case " << c.name;
  ASSERT_EQ(c.bytes, stored.bytes) << "the registry does not hold the fixture of case " << c.name;

  // The trace library next to the bridge is loaded by the bridge, whether or not it may trace.
  const std::string library = InProgramFolder("lumtrace.dll");
  ASSERT_EQ(nullptr, LoadedModule(library));
  ASSERT_TRUE(LoadBridge());
  const TraceLibraryView trace(LoadedModule(library));
  ASSERT_TRUE(trace.complete()) << library << " was not loaded by JNI_OnLoad";

  trace.SetLevel(3);
  ASSERT_EQ(0, Open());
  const int inRange = Dispatch(InRangeRecord(5), 1);
  const int adapters = Dispatch(AdaptersRecord(), 2);
  EXPECT_EQ(0, Close());

  EXPECT_EQ(1u, InRangeCalls()) << "the filter decides about tracing, not about delivery";
  const std::vector<TraceLine> expected =
      c.traces ? std::vector<TraceLine>{MessageLine(1, inRange), MessageLine(2, adapters), AdaptersFailureLine()}
               : std::vector<TraceLine>{};
  EXPECT_EQ(expected, trace.Lines());
}

INSTANTIATE_TEST_SUITE_P(Components, ComponentsFilter, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ComponentsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace trace_config
