#include "event_span.h"

#include "event_cases.h"
#include "event_record.h"

namespace {

struct SpanRow {
  uint32_t code;
  RecordSpan span;
};

#define PLAIN(code, name, span, ...) {code, span},
#define BUILT(code, name, failure, span, signature, builder) {code, span},
const SpanRow kSpans[] = {LUMAPIJ_EVENT_CASES(PLAIN, BUILT)};
#undef BUILT
#undef PLAIN

// The end of the text at `offset` (its zero unit included, when one lies within `limit` units), or 0
// when the text reaches beyond `available` bytes.
size_t TextEnd(const EventRecord& record, size_t offset, size_t limit, size_t available) {
  size_t units = 0;
  for (;;) {
    const size_t at = offset + 2 * units;
    if (units == limit) return at;  // read no further: a full slot has no terminator of its own
    if (at + 2 > available) return 0;
    if (record.U16(at) == 0) return at + 2;
    ++units;
  }
}

}  // namespace

RecordSpan EventRecordSpanOf(uint32_t type) {
  for (const SpanRow& row : kSpans) {
    if (row.code == type) return row.span;
  }
  return RECORD_SPAN_FIXED(RECORD_HEADER_BYTES);
}

bool MeasureEventRecord(const void* address, size_t available, size_t* span) {
  if (available < RECORD_HEADER_BYTES) return false;
  const EventRecord record(address);
  const RecordSpan layout = EventRecordSpanOf(record.Type());
  if (available < layout.fixed) return false;
  size_t end = layout.fixed;
  const bool text = layout.kind == SPAN_TEXT || (layout.kind == SPAN_TEXT_IF_LENGTH && record.TextLength() > 0);
  if (text) {
    const size_t textEnd = TextEnd(record, layout.text, SIZE_MAX, available);
    if (textEnd == 0) return false;
    if (textEnd > end) end = textEnd;
  }
  if (layout.kind == SPAN_TEXT_SLOTS) {
    const uint32_t listed = record.U32(layout.count);
    const uint32_t slots = listed < layout.slots ? listed : layout.slots;
    for (uint32_t i = 0; i < slots; ++i) {
      const size_t textEnd = TextEnd(record, layout.text + size_t{layout.slotBytes} * i, layout.slotUnits, available);
      if (textEnd == 0) return false;
      if (textEnd > end) end = textEnd;
    }
  }
  *span = end;
  return true;
}
