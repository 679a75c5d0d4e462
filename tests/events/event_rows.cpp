#include "event_rows.h"

#include <gtest/gtest.h>

namespace {

using E = ExpectedValue;

E I(int64_t v) { return E::Primitive(fakejvm::Value(static_cast<jint>(v))); }
E B(int v) { return E::Primitive(fakejvm::Value(static_cast<jbyte>(v))); }
E Z(bool v) { return E::Primitive(fakejvm::Value(v)); }
E J(int64_t v) { return E::Primitive(fakejvm::Value(static_cast<jlong>(v))); }
E S(const std::u16string& units) { return E::Text(units); }

// Header values that differ from each other and from every payload field: code * 100 + n.
int32_t P(uint32_t code, int n) { return static_cast<int32_t>(code * 100 + n); }
RecordBytes Header(uint32_t code) {
  return RecordBytes(code).Params(P(code, 1), P(code, 2), P(code, 3), P(code, 4));
}

// Texts with units outside the basic plane (surrogate pairs), beyond ASCII, and a lone surrogate: the
// units must arrive exactly, with no code-page conversion on the way.
const std::u16string kWideText = u"Net \U0001F4E1 \u00E9\u4E2D";
const std::u16string kLoneSurrogate = u"a\xD800" u"b\xDFFF";
const std::u16string kSupplementaryOnly = u"\U00010000\U0010FFFF";

std::vector<uint8_t> ByteRange(int first) {
  std::vector<uint8_t> bytes(128);
  for (int i = 0; i < 128; ++i) bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

// Adapter names lie in slots of 256 bytes from offset 32.
size_t Slot(int index) { return 32 + 256 * static_cast<size_t>(index); }

std::vector<std::u16string> TenTexts(std::vector<std::u16string> first) {
  first.resize(10);
  return first;
}

std::u16string Numbered(const std::u16string& stem, int n) {
  std::u16string text = stem;
  for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
  return text;
}

// 128 units with no NUL among them: the slot's last unit is not a terminator.
std::u16string FullSlot() {
  std::u16string units;
  for (int i = 0; i < 128; ++i) units += static_cast<char16_t>(u'a' + i % 26);
  return units;
}

// A name of 127 units, the most a slot holds with its terminator, ending in a surrogate pair.
std::u16string LongestName() { return std::u16string(125, u'n') + u"\U0001F4E1"; }

std::vector<EventRow> PlainRows() {
  std::vector<EventRow> rows;
  auto plain = [&rows](const std::string& name, RecordBytes record, std::vector<E> arguments) {
    rows.push_back({name, std::move(record), std::move(arguments)});
  };
  const auto p = [](uint32_t code, int n) { return I(P(code, n)); };

  // 257: the text counts only when TextLength is above zero; its length always comes from the NUL.
  plain("AdapterInitialized_TextLength5", Header(257).TextLength(5).Text(24, u"abc"), {p(257, 1), S(u"abc")});
  plain("AdapterInitialized_TextLength0", Header(257).TextLength(0).Text(24, u"abc"), {p(257, 1), S(u"")});
  plain("AdapterInitialized_TextLengthMinus1", Header(257).TextLength(-1).Text(24, u"abc"), {p(257, 1), S(u"")});
  plain("AdapterInitialized_TextLengthMostNegative", Header(257).TextLength(INT32_MIN).Text(24, u"abc"),
        {p(257, 1), S(u"")});
  plain("AdapterInitialized_TextLength1WideText", Header(257).TextLength(1).Text(24, kWideText),
        {p(257, 1), S(kWideText)});
  plain("AdapterResetInProgress", Header(258), {p(258, 1)});
  plain("BatteryMode", Header(259), {p(259, 1), p(259, 2), p(259, 3)});
  plain("BatteryStrength", Header(260), {p(260, 1), p(260, 2), p(260, 3), p(260, 4)});
  plain("BatteryStrength_AllBitsSet", RecordBytes(260).Params(0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 0xFFFFFFFE),
        {I(-1), I(INT32_MIN), I(INT32_MAX), I(-2)});
  plain("ChangePassword", Header(261), {p(261, 1), p(261, 2)});
  plain("CloseInterface", Header(264), {p(264, 1), p(264, 2)});
  plain("DisableTransmitter", Header(266), {p(266, 1), p(266, 2)});
  plain("EnableTransmitter", Header(267), {p(267, 1), p(267, 2)});
  plain("HardwareEvent", Header(271), {p(271, 1), p(271, 3)});
  // TextLength is read by 257 alone: the other text events take their text whatever it says.
  plain("Logon", Header(272).TextLength(0).Text(24, kWideText), {p(272, 1), p(272, 2), S(kWideText)});
  plain("Logon_EmptyText", Header(272).TextLength(-1).Text(24, u""), {p(272, 1), p(272, 2), S(u"")});
  plain("Logoff", Header(273), {p(273, 1), p(273, 2)});
  plain("NetworkMessage", Header(275).Text(24, kLoneSurrogate), {p(275, 1), S(kLoneSurrogate)});
  plain("NetworkSpecific", Header(276).Text(24, u"specific"),
        {p(276, 1), p(276, 2), p(276, 3), S(u"specific")});
  plain("NetworkCongested", Header(278), {p(278, 1)});
  plain("NetworkInRange", Header(279), {p(279, 1)});
  plain("NetworkInRange_AllBitsSet", RecordBytes(279).Params(0xFFFFFFFF, 0, 0, 0), {I(-1)});
  plain("NetworkNoLongerCongested", Header(280), {p(280, 1)});
  plain("NetworkOutOfRange", Header(281), {p(281, 1)});
  plain("OpenInterface", Header(283).Text(24, kSupplementaryOnly),
        {p(283, 1), p(283, 2), p(283, 3), S(kSupplementaryOnly)});
  plain("PacketReceived", Header(285), {p(285, 1), p(285, 3)});
  plain("PacketTransmitted", Header(286), {p(286, 1), p(286, 3)});
  plain("PacketReceiveFailed", Header(287), {p(287, 1), p(287, 2), p(287, 3)});
  plain("PacketTransmitFailed", Header(288), {p(288, 1), p(288, 2), p(288, 3)});
  plain("RedialAttempt", Header(289), {p(289, 1), p(289, 2)});
  plain("ResumeInterface", Header(292), {p(292, 1), p(292, 2)});
  plain("SetActiveInterface", Header(293), {p(293, 1), p(293, 2), p(293, 4), p(293, 3)});
  plain("Shutdown", Header(295), {});
  plain("SignalQuality", Header(296), {p(296, 1), p(296, 2), p(296, 3), p(296, 4)});
  plain("SignalStrength", Header(297), {p(297, 1), p(297, 2), p(297, 3), p(297, 4)});
  plain("SuspendInterface", Header(298), {p(298, 1), p(298, 2)});
  plain("RadiusAuthentication", Header(300), {p(300, 1), p(300, 2)});
  return rows;
}

// Five flags at 36 to 52; three rows give each flag a different pattern of true and false, so that
// flags passed in the wrong order show in at least one of them.
E ConnectionInfo(int32_t value, const std::u16string& first, const std::u16string& second,
                 const std::u16string& text, bool f1, bool f2, bool f3, bool f4, bool f5) {
  return E::Object(kConnectionInfo, {I(value), S(first), S(second), S(text), Z(f1), Z(f2), Z(f3), Z(f4), Z(f5)});
}

RecordBytes ConnectionRecord(int32_t value, std::vector<uint8_t> first, std::vector<uint8_t> second,
                             std::vector<uint32_t> flags, const std::u16string& text) {
  RecordBytes record = Header(262).U32(24, static_cast<uint32_t>(value)).Bytes(28, first).Bytes(32, second);
  for (size_t i = 0; i < flags.size(); ++i) record.U32(36 + 4 * i, flags[i]);
  return record.Text(56, text);
}

std::vector<EventRow> ObjectRows() {
  std::vector<EventRow> rows;
  const E p1 = I(P(262, 1)), p2 = I(P(262, 2));
  rows.push_back({"ConnectionInfo",
                  ConnectionRecord(262024, {0xC0, 0xA8, 0x01, 0x0A}, {0x0A, 0x00, 0x00, 0x01}, {1, 0, 1, 0, 256},
                                   kWideText),
                  {p1, p2,
                   ConnectionInfo(262024, u"192.168.1.10", u"10.0.0.1", kWideText, true, false, true, false,
                                  false)}});
  // A flag is the low 8 bits of its 32-bit field.
  rows.push_back({"ConnectionInfo_ZeroAddressEmptyText",
                  ConnectionRecord(-1, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF},
                                   {0x100, 0xFF, 0x80000001, 0xFFFFFF00, 2}, u""),
                  {p1, p2,
                   ConnectionInfo(-1, u"0.0.0.0", u"255.255.255.255", u"", false, true, true, false, true)}});
  rows.push_back({"ConnectionInfo_LastFlagOnly",
                  ConnectionRecord(INT32_MIN, {0x7F, 0x00, 0x00, 0x01}, {0x01, 0x02, 0x03, 0x04},
                                   {0, 0x1000000, 0, 0x10000, 0x7FFFFF80}, u"x"),
                  {p1, p2,
                   ConnectionInfo(INT32_MIN, u"127.0.0.1", u"1.2.3.4", u"x", false, false, false, false, true)}});

  const E c1 = I(P(274, 1)), c2 = I(P(274, 2));
  rows.push_back({"NetworkCapabilities", Header(274).U32(24, 274024).U32(28, 274028).U32(32, 274032),
                  {c1, c2, E::Object(kNetworkCapabilities, {I(274024), I(274028), I(274032)})}});
  rows.push_back({"NetworkCapabilities_AllBitsSet",
                  Header(274).U32(24, 0xFFFFFFFF).U32(28, 0x80000000).U32(32, 0),
                  {c1, c2, E::Object(kNetworkCapabilities, {I(-1), I(INT32_MIN), I(0)})}});

  // Two rows give the four flags four different patterns.
  const E s1 = I(P(277, 1)), s2 = I(P(277, 2));
  rows.push_back({"NetworkStatus", Header(277).U32(24, 1).U32(28, 0xFF).U32(32, 0x100).U32(36, 0),
                  {s1, s2, E::Object(kNetworkStatus, {Z(true), Z(true), Z(false), Z(false)})}});
  rows.push_back({"NetworkStatus_LowBitsOnly",
                  Header(277).U32(24, 0x80000001).U32(28, 0xFFFFFF00).U32(32, 2).U32(36, 0x10000),
                  {s1, s2, E::Object(kNetworkStatus, {Z(true), Z(false), Z(true), Z(false)})}});

  // Adapters: the array always has 10 elements; the constructor gets the number of names delivered.
  const E a1 = I(P(301, 1)), a2 = I(P(301, 2));
  auto adapters = [](uint32_t count, int32_t value, std::vector<std::u16string> names) {
    return E::Object(kNetworkAdapters, {I(count), I(value), E::TextArray(TenTexts(std::move(names)))});
  };
  rows.push_back({"NetworkAdapters_Count0", Header(301).U32(24, 0).U32(28, 301028).Text(Slot(0), u"unread"),
                  {a1, a2, adapters(0, 301028, {})}});
  rows.push_back({"NetworkAdapters_Count2",
                  Header(301).U32(24, 2).U32(28, 301029).Text(Slot(0), u"A").Text(Slot(1), u"B").Text(Slot(2), u"C"),
                  {a1, a2, adapters(2, 301029, {u"A", u"B"})}});
  {
    RecordBytes record = Header(301).U32(24, 10).U32(28, 0xFFFFFFFF);
    std::vector<std::u16string> names;
    for (int i = 0; i < 9; ++i) names.push_back(Numbered(i % 2 ? u"wlan \U0001F4F6 " : u"eth", i));
    names.push_back(LongestName());
    for (int i = 0; i < 10; ++i) record.Text(Slot(i), names[i]);
    rows.push_back({"NetworkAdapters_Count10", record, {a1, a2, adapters(10, -1, names)}});
  }
  {
    // Eleven names: the eleventh is not read. The first slot holds no NUL: only its 127 units count.
    RecordBytes record = Header(301).U32(24, 11).U32(28, 301031).Units(Slot(0), FullSlot());
    std::vector<std::u16string> names{FullSlot().substr(0, 127)};
    for (int i = 1; i < 11; ++i) record.Text(Slot(i), Numbered(u"slot", i));
    for (int i = 1; i < 10; ++i) names.push_back(Numbered(u"slot", i));
    rows.push_back({"NetworkAdapters_Count11", record, {a1, a2, adapters(10, 301031, names)}});
  }
  {
    // The count is unsigned: all bits set is a large number, not a negative one.
    RecordBytes record = Header(301).U32(24, 0xFFFFFFFF).U32(28, 301032);
    std::vector<std::u16string> names;
    for (int i = 0; i < 10; ++i) names.push_back(Numbered(u"n", i));
    for (int i = 0; i < 10; ++i) record.Text(Slot(i), names[i]);
    rows.push_back({"NetworkAdapters_CountAllBitsSet", record, {a1, a2, adapters(10, 301032, names)}});
  }
  return rows;
}

std::vector<EventRow> ModemRows() {
  std::vector<EventRow> rows;
  const E m1 = I(P(302, 1)), m2 = I(P(302, 2));
  // Every field its own value; the byte at 33 is padding and must not be read.
  rows.push_back({"RFModemStatus",
                  Header(302)
                      .U8(24, 0xF0).U8(25, 0x19).U8(26, 0x1A).U8(27, 0x1B).U8(28, 0x1C)
                      .U8(29, 0x1D).U8(30, 0x1E).U8(31, 0x1F).U8(32, 0x20).U8(33, 0x21)
                      .U16(34, 0x1234).U16(36, 0x2345).U16(38, 0x3456)
                      .Bytes(40, ByteRange(0)),
                  {m1, m2, B(0x1B), B(0x1E), B(0x1C), B(0x20), I(0xF0), B(0x1D), B(0x1A), B(0x1F), B(0x19),
                   I(0x3456), I(0x2345), I(0x1234), E::ByteArray(ByteRange(0))}});
  // High bits: a byte keeps its sign, the unsigned 8- and 16-bit fields never turn negative.
  rows.push_back({"RFModemStatus_HighBits",
                  Header(302)
                      .U8(24, 0xFF).U8(25, 0x80).U8(26, 0x81).U8(27, 0xFF).U8(28, 0x90)
                      .U8(29, 0xA0).U8(30, 0xB0).U8(31, 0xC0).U8(32, 0xFE).U8(33, 0xFF)
                      .U16(34, 0xFFFF).U16(36, 0x8000).U16(38, 0xFFFE)
                      .Bytes(40, ByteRange(128)),
                  {m1, m2, B(-1), B(-80), B(-112), B(-2), I(255), B(-96), B(-127), B(-64), B(-128), I(0xFFFE),
                   I(0x8000), I(0xFFFF), E::ByteArray(ByteRange(128))}});

  const E t1 = I(P(303, 1)), t2 = I(P(303, 2));
  rows.push_back({"RFModemStatistics",
                  Header(303)
                      .U16(24, 0x0124).U16(26, 0x0126).U16(28, 0x0128).U16(30, 0x0130).U16(32, 0x0132)
                      .U16(34, 0x0134).U32(36, 5).U16(40, 0x0140).U16(42, 0x0142).U16(44, 0x0144)
                      .Bytes(46, ByteRange(0)),
                  {t1, t2, I(0x126), I(0x132), I(0x124), I(0x140), I(0x142), I(0x128), I(0x144), I(0x130), J(5),
                   E::ByteArray(ByteRange(0))}});
  rows.push_back({"RFModemStatistics_HighBits",
                  Header(303)
                      .U16(24, 0xFFFF).U16(26, 0x8000).U16(28, 0x8001).U16(30, 0xFFFE).U16(32, 0x9000)
                      .U16(34, 0xFFFF).U32(36, 0xFFFFFFFF).U16(40, 0xA000).U16(42, 0xB000).U16(44, 0xC000)
                      .Bytes(46, ByteRange(128)),
                  {t1, t2, I(0x8000), I(0x9000), I(0xFFFF), I(0xA000), I(0xB000), I(0x8001), I(0xC000), I(0xFFFE),
                   J(4294967295LL), E::ByteArray(ByteRange(128))}});
  rows.push_back({"RFModemStatistics_LongTopBit",
                  Header(303).U32(36, 0x80000000).Bytes(46, ByteRange(64)),
                  {t1, t2, I(0), I(0), I(0), I(0), I(0), I(0), I(0), I(0), J(2147483648LL),
                   E::ByteArray(ByteRange(64))}});
  return rows;
}

}  // namespace

const std::vector<EventRow>& EventRows() {
  static const std::vector<EventRow> rows = [] {
    std::vector<EventRow> all = PlainRows();
    for (auto* part : {ObjectRows, ModemRows}) {
      for (EventRow& row : part()) all.push_back(std::move(row));
    }
    return all;
  }();
  return rows;
}

const EventRow& FirstRowOf(uint32_t code) {
  for (const EventRow& row : EventRows()) {
    if (row.record.type() == code) return row;
  }
  ADD_FAILURE() << "no row of code " << code;
  return EventRows().front();
}
