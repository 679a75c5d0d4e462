// Building an event record, byte by byte at the offsets of its layout, from the values of its fields.
#ifndef LUMAPI_SIMULATION_EVENT_RECORD_H
#define LUMAPI_SIMULATION_EVENT_RECORD_H

#include <stdint.h>

#include <string>
#include <vector>

#include "event_layouts.h"

namespace lumapi_sim {

// The value of one field; which member counts depends on the field's kind.
struct FieldValue {
  int64_t number = 0;                  // Int32, Handle, Flag, Byte, Word; Ipv4 as a.b.c.d = a<<24|b<<16|c<<8|d
  bool activeHandle = false;           // Handle: the active interface's handle, known when the record is built
  std::u16string text;                 // Text
  std::vector<std::u16string> names;   // Names
  std::vector<uint8_t> bytes;          // Data, Payload
};

struct FieldSetting {
  const RecordField* field;
  FieldValue value;
};

using RecordBytes = std::vector<uint8_t>;

// The record of an event of `layout` with type code `code`. Fields not set are zero, except that Handle
// fields hold `activeHandle`, the text length is the text's number of units, and the adapters' count is
// the number of names.
RecordBytes BuildRecord(const EventLayout& layout, uint32_t code, const std::vector<FieldSetting>& settings,
                        int32_t activeHandle);

// The settings of one event, by field name, for the events the model makes itself.
class EventValues {
 public:
  explicit EventValues(const char* eventName);  // a name of the catalogue
  EventValues& Set(const char* field, int64_t number);
  EventValues& Text(const char* field, std::u16string text);
  EventValues& Names(const char* field, std::vector<std::u16string> names);
  EventValues& Bytes(const char* field, std::vector<uint8_t> bytes);

  const EventLayout& layout() const { return *layout_; }
  const std::vector<FieldSetting>& settings() const { return settings_; }
  RecordBytes Build(int32_t activeHandle) const;

 private:
  FieldSetting& Add(const char* field);

  const EventLayout* layout_;
  std::vector<FieldSetting> settings_;
};

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_EVENT_RECORD_H
