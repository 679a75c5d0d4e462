// The table of event records for all 36 codes: each row a record crafted at its documented offsets and
// the arguments its callback must receive. Distinct values in every field make a swapped, dropped or
// misread argument show; further rows hold the edges (all bits set, signs, texts, counts).
#ifndef TESTS_EVENTS_EVENT_ROWS_H
#define TESTS_EVENTS_EVENT_ROWS_H

#include <ostream>
#include <string>
#include <vector>

#include "expected_value.h"
#include "record_bytes.h"

using bridge_test::RecordBytes;

struct EventRow {
  std::string name;  // unique, letters, digits and underscores: it names the test case
  RecordBytes record;
  std::vector<ExpectedValue> arguments;  // of the callback of the record's type code
};

const std::vector<EventRow>& EventRows();
// The first row of `code`, as a valid record of that type.
const EventRow& FirstRowOf(uint32_t code);

inline void PrintTo(const EventRow& row, std::ostream* os) { *os << row.name; }

#endif  // TESTS_EVENTS_EVENT_ROWS_H
