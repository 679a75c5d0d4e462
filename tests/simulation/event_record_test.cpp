// The records a scenario line makes, read back at the byte offsets of the service's event records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event_record.h"
#include "record_view.h"
#include "scenario.h"

namespace {

constexpr int32_t kActive = 1002;  // the active interface's handle while the records are built

RecordView Build(const std::string& line) {
  lumapi_sim::ScenarioError error;
  const std::optional<lumapi_sim::Scenario> scenario = lumapi_sim::ParseScenario(line, &error);
  EXPECT_TRUE(scenario.has_value()) << error.message;
  if (!scenario || scenario->entries.size() != 1) return RecordView();
  const lumapi_sim::ScenarioEntry& entry = scenario->entries.front();
  return RecordView(lumapi_sim::BuildRecord(*entry.layout, entry.code, entry.settings, kActive));
}

struct Value {
  size_t offset;
  int width;  // bytes: 1, 2 or 4
  uint32_t expected;
};

uint32_t Read(const RecordView& record, const Value& value) {
  return value.width == 1 ? record.U8(value.offset) : value.width == 2 ? record.U16(value.offset) : record.U32(value.offset);
}

TEST(EventRecords, FieldsLandAtTheirOffsets) {
  struct Case {
    const char* line;
    size_t size;
    std::vector<Value> values;
  };
  const std::vector<Case> cases = {
      {"at 0 SignalStrength percent=40 dbm=-88", 24, {{0, 4, 297}, {4, 4, kActive}, {8, 4, 0}, {12, 4, 40}, {16, 4, 0xFFFFFFA8}}},
      {"at 0 SignalStrength handle=7 result=2 param3=5 param4=4294967295", 24, {{4, 4, 7}, {8, 4, 2}, {12, 4, 5}, {16, 4, 0xFFFFFFFF}}},
      {"at 0 SignalQuality percent=77 errors=69", 24, {{0, 4, 296}, {12, 4, 77}, {16, 4, 69}}},
      {"at 0 BatteryStrength percent=14 minutes=42 handle=0", 24, {{0, 4, 260}, {4, 4, 0}, {12, 4, 14}, {16, 4, 42}}},
      {"at 0 BatteryMode mode=2", 24, {{0, 4, 259}, {4, 4, kActive}, {12, 4, 2}}},
      {"at 0 HardwareEvent code=1", 24, {{0, 4, 271}, {4, 4, kActive}, {12, 4, 1}}},
      {"at 0 PacketReceived bytes=300", 24, {{0, 4, 285}, {12, 4, 300}}},
      {"at 0 PacketTransmitFailed reason=3 bytes=12", 24, {{0, 4, 288}, {8, 4, 3}, {12, 4, 12}}},
      {"at 0 SetActiveInterface previous=1001 open=2", 24, {{0, 4, 293}, {12, 4, 1001}, {16, 4, 2}}},
      {"at 0 ChangePassword result=1", 24, {{0, 4, 261}, {4, 4, 0}, {8, 4, 1}}},
      {"at 0 Shutdown", 24, {{0, 4, 295}, {4, 4, 0}}},
      {"at 0 NetworkOutOfRange", 24, {{0, 4, 281}, {4, 4, kActive}}},
      {"at 0 NetworkCapabilities maxpacket=512 bitrate=19200 channels=2", 36,
       {{0, 4, 274}, {24, 4, 512}, {28, 4, 19200}, {32, 4, 2}}},
      {"at 0 NetworkStatus inrange=true loggedon=0 transmitter=yes congested=on", 40,
       {{0, 4, 277}, {24, 4, 1}, {28, 4, 0}, {32, 4, 1}, {36, 4, 1}}},
      {"at 0 ConnectionInfo value=9 address1=192.168.1.10 address2=10.0.0.1 loggedon=1 suspended=1", 58,
       {{0, 4, 262}, {24, 4, 9}, {28, 1, 192}, {29, 1, 168}, {30, 1, 1}, {31, 1, 10}, {32, 1, 10}, {35, 1, 1},
        {36, 4, 1}, {40, 4, 0}, {52, 4, 1}, {56, 2, 0}}},
      {"at 0 RFModemStatus field24=255 field25=-1 field32=7 field34=65535 field36=2 field38=450 data=hex:01ff", 168,
       {{0, 4, 302}, {24, 1, 255}, {25, 1, 255}, {32, 1, 7}, {33, 1, 0}, {34, 2, 65535}, {36, 2, 2}, {38, 2, 450},
        {40, 1, 1}, {41, 1, 0xFF}, {42, 1, 0}, {167, 1, 0}}},
      {"at 0 RFModemStatistics field24=1 field32=5 field36=4294967295 field44=9 data=\"AB\"", 174,
       {{0, 4, 303}, {24, 2, 1}, {32, 2, 5}, {34, 2, 0}, {36, 4, 0xFFFFFFFF}, {44, 2, 9}, {46, 1, 'A'}, {47, 1, 'B'},
        {173, 1, 0}}},
      {"at 0 263 param1=5 payload=hex:aabb", 26, {{0, 4, 263}, {4, 4, 5}, {24, 1, 0xAA}, {25, 1, 0xBB}}},
      {"at 0 0x10000 param2=-1", 24, {{0, 4, 0x10000}, {8, 4, 0xFFFFFFFF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const RecordView record = Build(c.line);
    EXPECT_EQ(c.size, record.size());
    for (const Value& value : c.values) EXPECT_EQ(value.expected, Read(record, value)) << "at offset " << value.offset;
  }
}

TEST(EventRecords, TextsFollowTheirHeaderWithATerminatorAndTheirLength) {
  struct Case {
    const char* line;
    size_t textOffset;
    std::u16string text;
    int32_t textLength;
  };
  const Case cases[] = {
      {"at 0 Logon text=\"dispatcher\"", 24, u"dispatcher", 10},
      {"at 0 Logon", 24, u"", 0},
      {"at 0 NetworkMessage text=Depot", 24, u"Depot", 5},
      {"at 0 NetworkMessage text=\"tab\\there \\\"quoted\\\" \\u00e9\"", 24, u"tab\there \"quoted\" \u00e9", 19},
      {"at 0 NetworkMessage text=\"\xE2\x82\xAC \xF0\x9F\x93\xA1\"", 24, u"\u20AC \U0001F4E1", 4},
      {"at 0 AdapterInitialized text=\"abc\" textlength=0", 24, u"abc", 0},
      {"at 0 AdapterInitialized text=abc textlength=-1", 24, u"abc", -1},
      {"at 0 OpenInterface position=2 text=Radio2", 24, u"Radio2", 6},
      {"at 0 NetworkSpecific station=12 text=\"FN-12 Harbour\"", 24, u"FN-12 Harbour", 13},
      {"at 0 ConnectionInfo text=FieldNet", 56, u"FieldNet", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const RecordView record = Build(c.line);
    bool terminated = false;
    EXPECT_EQ(c.text, record.Text(c.textOffset, &terminated));
    EXPECT_TRUE(terminated);
    EXPECT_EQ(c.textOffset + 2 * (c.text.size() + 1), record.size()) << "the record ends with the terminator";
    EXPECT_EQ(c.textLength, record.TextLength());
  }
}

TEST(EventRecords, AdapterNamesFillSlotsOf128UnitsAndTheCountFollowsThem) {
  const RecordView two = Build("at 0 NetworkAdapters names=\"RM-500 (COM1)|B\" inuse=1");
  EXPECT_EQ(301u, two.Type());
  EXPECT_EQ(2u, two.U32(24));
  EXPECT_EQ(1u, two.U32(28));
  EXPECT_EQ(32u + 2 * 256, two.size());
  EXPECT_EQ(u"RM-500 (COM1)", two.Text(32));
  EXPECT_EQ(u"B", two.Text(32 + 256));

  // A count beyond the names still gets its slots, up to ten, so that nothing is read past the record.
  const RecordView counted = Build("at 0 NetworkAdapters names=A count=4");
  EXPECT_EQ(4u, counted.U32(24));
  EXPECT_EQ(32u + 4 * 256, counted.size());
  const RecordView huge = Build("at 0 NetworkAdapters count=4294967295");
  EXPECT_EQ(0xFFFFFFFFu, huge.U32(24));
  EXPECT_EQ(32u + 10 * 256, huge.size());

  const RecordView none = Build("at 0 NetworkAdapters");
  EXPECT_EQ(0u, none.U32(24));
  EXPECT_EQ(32u, none.size());

  const std::string longest(127, 'n');
  const RecordView full = Build("at 0 NetworkAdapters names=\"" + longest + "|x\"");
  bool terminated = false;
  EXPECT_EQ(std::u16string(127, u'n'), full.Text(32, &terminated));
  EXPECT_TRUE(terminated);
  EXPECT_EQ(u"x", full.Text(32 + 256));
}

TEST(EventRecords, ModelEventsAreBuiltByTheSameLayouts) {
  const RecordView record(
      lumapi_sim::EventValues("SignalStrength").Set("percent", 55).Set("dbm", -78).Build(kActive));
  EXPECT_EQ(297u, record.Type());
  EXPECT_EQ(kActive, record.Param(1)) << "an unset handle is the active interface's";
  EXPECT_EQ(55, record.Param(3));
  EXPECT_EQ(-78, record.Param(4));
  const RecordView explicitHandle(lumapi_sim::EventValues("NetworkMessage").Set("handle", 0).Text("text", u"hi").Build(kActive));
  EXPECT_EQ(0, explicitHandle.Param(1));
  EXPECT_EQ(u"hi", explicitHandle.Text(24));
}

TEST(EventRecords, EveryCatalogueEventHasALayoutOfItsCode) {
  const uint32_t codes[] = {257, 258, 259, 260, 261, 262, 264, 266, 267, 271, 272, 273, 274, 275, 276, 277, 278, 279,
                            280, 281, 283, 285, 286, 287, 288, 289, 292, 293, 295, 296, 297, 298, 300, 301, 302, 303};
  ASSERT_EQ(36u, lumapi_sim::EventLayouts().size());
  for (uint32_t code : codes) {
    SCOPED_TRACE(code);
    const lumapi_sim::EventLayout* layout = lumapi_sim::FindLayout(code);
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ(layout, lumapi_sim::FindLayout(std::string("eMsg_") + layout->name));
    EXPECT_EQ(code, RecordView(lumapi_sim::BuildRecord(*layout, code, {}, 0)).Type());
  }
  EXPECT_EQ(nullptr, lumapi_sim::FindLayout(263u));
}

}  // namespace
