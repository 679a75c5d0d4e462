// How many bytes of an event record the bridge reads, per type: the span that a copy of the record must
// hold so that reading the copy gives what reading the original gives. The span of each type is a field
// of the catalogue's rows (event_cases.h), so the layouts are written down once.
#ifndef LUMAPIJ_EVENT_SPAN_H
#define LUMAPIJ_EVENT_SPAN_H

#include <stddef.h>
#include <stdint.h>

enum RecordSpanKind : uint8_t {
  SPAN_FIXED = 0,       // `fixed` bytes
  SPAN_TEXT,            // `fixed` bytes, and the UTF-16 text at `text` up to and including its zero unit
  SPAN_TEXT_IF_LENGTH,  // as SPAN_TEXT when the header's TextLength is above zero, else `fixed` bytes
  SPAN_TEXT_SLOTS,      // `fixed` bytes, then min(U32 at `count`, `slots`) texts of at most `slotUnits`
                        // units each, the first at `text`, one every `slotBytes` bytes
};

struct RecordSpan {
  RecordSpanKind kind;
  uint16_t fixed;
  uint16_t text;
  uint16_t count;
  uint16_t slots;
  uint16_t slotBytes;
  uint16_t slotUnits;
};

#define RECORD_SPAN_FIXED(bytes) RecordSpan{SPAN_FIXED, bytes, 0, 0, 0, 0, 0}
#define RECORD_SPAN_TEXT(bytes, at) RecordSpan{SPAN_TEXT, bytes, at, 0, 0, 0, 0}
#define RECORD_SPAN_TEXT_IF_LENGTH(bytes, at) RecordSpan{SPAN_TEXT_IF_LENGTH, bytes, at, 0, 0, 0, 0}
#define RECORD_SPAN_TEXT_SLOTS(bytes, countAt, firstAt, slotCount, bytesPerSlot, unitsPerSlot) \
  RecordSpan{SPAN_TEXT_SLOTS, bytes, firstAt, countAt, slotCount, bytesPerSlot, unitsPerSlot}

// The record header (type, four params, text length): all that is read of a type without a case.
enum : size_t { RECORD_HEADER_BYTES = 24 };

// The span of a record type; the header's for a type without a case.
RecordSpan EventRecordSpanOf(uint32_t type);

// The number of bytes the bridge reads of the record at `record`, of which at most `available` may be
// read. False when the span would reach beyond `available` (a text without its zero unit, a record cut
// short); `*span` is then not set.
bool MeasureEventRecord(const void* record, size_t available, size_t* span);

#endif  // LUMAPIJ_EVENT_SPAN_H
