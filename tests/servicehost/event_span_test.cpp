// The bytes of a record that the bridge reads, per type, from the catalogue's rows: the copy the host
// sends holds exactly these. Records are crafted as raw bytes at their documented offsets.
#include <gtest/gtest.h>

#include <string>

#include "events/event_catalogue.h"
#include "events/event_span.h"
#include "record_bytes.h"

namespace {

using bridge_test::RecordBytes;

struct SpanCase {
  const char* name;
  RecordBytes record;
  size_t span;  // 0: cannot be measured within the record's own bytes
};

RecordBytes Adapters(uint32_t listed, std::initializer_list<std::u16string> names) {
  RecordBytes r(301);
  r.U32(24, listed).U32(28, 5);
  size_t slot = 0;
  for (const std::u16string& name : names) r.Text(32 + 256 * slot++, name);
  return r;
}

TEST(EventSpan, EachTypeSpansWhatItsCaseReads) {
  const std::u16string full(127, u'n');  // a slot's name with no room for a terminator of its own
  const std::vector<SpanCase> cases = {
      {"a type without a case: the header", RecordBytes(999).Room(64), 24},
      {"type 0", RecordBytes(0).Room(30), 24},
      {"plain, no text", RecordBytes(279).Param(1, 7), 24},
      {"plain text: up to its zero unit", RecordBytes(272).Text(24, u"user"), 24 + 10},
      {"plain text, empty", RecordBytes(275).Text(24, u""), 26},
      {"text if length, length 0: no text", RecordBytes(257).TextLength(0).Text(24, u"ignored"), 24},
      {"text if length, length 3", RecordBytes(257).TextLength(3).Text(24, u"abc"), 32},
      {"text if length, a negative length", RecordBytes(257).TextLength(-1).Text(24, u"abc"), 24},
      {"connection info: fields and text at 56", RecordBytes(262).Room(56).Text(56, u"net"), 64},
      {"network capabilities", RecordBytes(274).Room(36), 36},
      {"network status", RecordBytes(277).Room(40), 40},
      {"RF modem status", RecordBytes(302).Room(168), 168},
      {"RF modem statistics", RecordBytes(303).Room(174), 174},
      {"adapters: none listed", Adapters(0, {}).Room(32), 32},
      {"adapters: two names", Adapters(2, {u"eth", u"radio"}), 32 + 256 + 12},
      {"adapters: a full last slot, no terminator read", Adapters(2, {u"a", full}), 32 + 256 + 254},
      {"adapters: more listed than ten, ten read", Adapters(12, {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}),
       32 + 9 * 256 + 4},
      // Cut short: the record's own bytes end before what the case reads.
      {"cut: a header of 23 bytes", RecordBytes(279), 0},
      {"cut: text without its zero unit", RecordBytes(272).Units(24, u"abc"), 0},
      {"cut: RF modem status of 167 bytes", RecordBytes(302).Room(167), 0},
      {"cut: adapters listing a slot that is not there", Adapters(2, {u"eth"}), 0},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = c.record.bytes();
    if (std::string(c.name) == "cut: a header of 23 bytes") bytes.pop_back();
    size_t span = 0;
    const bool measured = MeasureEventRecord(bytes.data(), bytes.size(), &span);
    EXPECT_EQ(c.span != 0, measured);
    if (measured) {
      EXPECT_EQ(c.span, span);
    }
  }
}

TEST(EventSpan, MeasuresTheCatalogueRowOfEachType) {
  size_t count = 0;
  const EventCase* cases = EventCases(&count);
  for (size_t i = 0; i < count; ++i) {
    const EventCase& c = cases[i];
    SCOPED_TRACE(c.event);
    const RecordSpan span = EventRecordSpanOf(c.code);
    EXPECT_EQ(c.span.kind, span.kind);
    EXPECT_EQ(c.span.fixed, span.fixed);
    EXPECT_GE(span.fixed, 24u);
    // A plain case's span has a text exactly when its arguments read one.
    if (c.build == CallPlainEvent) {
      bool text = false, ifLength = false;
      for (EventArgument a : c.arguments) {
        text = text || a == ARG_TEXT;
        ifLength = ifLength || a == ARG_TEXT_IF_LENGTH;
      }
      EXPECT_EQ(text ? SPAN_TEXT : ifLength ? SPAN_TEXT_IF_LENGTH : SPAN_FIXED, span.kind);
      EXPECT_EQ(24u, span.fixed);
      if (text || ifLength) {
        EXPECT_EQ(24u, span.text);
      }
    }
  }
}

}  // namespace
