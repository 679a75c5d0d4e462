// The events the simulated service can post: for each type code its name and the fields of its record,
// with the byte offsets the service's event records use. The simulation gives the header values names of
// its own meaning ("handle", "result", "percent"); param1 to param4 name them too, for every event.
#ifndef LUMAPI_SIMULATION_EVENT_LAYOUTS_H
#define LUMAPI_SIMULATION_EVENT_LAYOUTS_H

#include <stdint.h>

#include <string_view>
#include <vector>

namespace lumapi_sim {

enum class FieldKind : uint8_t {
  Int32,    // 32 bits: -2147483648 to 4294967295
  Handle,   // 32 bits, an interface handle; unless set, the active interface's (0 when none is open)
  Flag,     // 32 bits, 0 or 1
  Byte,     // 8 bits: 0 to 255, or -128 to -1
  Word,     // 16 bits: 0 to 65535
  Ipv4,     // 32 bits, an IPv4 address in network byte order
  Text,     // UTF-16 text and its terminator; the record grows to hold it
  Names,    // adapter names in slots of 128 UTF-16 units, at most 10
  Data,     // 128 bytes
  Payload,  // bytes from offset 24 on, for events given by their code
};

struct RecordField {
  const char* name;
  FieldKind kind;
  uint32_t offset;
};

struct EventLayout {
  uint32_t code;
  const char* name;  // "SignalStrength"; null for a record given by its code alone
  std::vector<RecordField> fields;
  uint32_t fixedSize;  // bytes of the record before its text or names
};

// Offsets of the header, common to every record.
enum : uint32_t {
  OFFSET_TYPE = 0,
  OFFSET_PARAM1 = 4,
  OFFSET_PARAM2 = 8,
  OFFSET_PARAM3 = 12,
  OFFSET_PARAM4 = 16,
  OFFSET_TEXT_LENGTH = 20,
  OFFSET_PAYLOAD = 24,
  HEADER_SIZE = 24,
  ADAPTER_SLOT_UNITS = 128,
  MAX_ADAPTER_NAMES = 10,
  DATA_BYTES = 128,
};

// Every event of the catalogue, in the order of their codes.
const std::vector<EventLayout>& EventLayouts();
// By name, with or without the "eMsg_" prefix; null when there is none.
const EventLayout* FindLayout(std::string_view name);
const EventLayout* FindLayout(uint32_t code);
// The layout of a record given by a code that has no event: header values and raw payload bytes.
const EventLayout& RawLayout();

// A field by name: the layout's own, or param1 to param4 and (for texts at 24) textlength.
const RecordField* FindField(const EventLayout& layout, std::string_view name);
// Every name FindField accepts for the layout, for messages.
std::vector<const char*> FieldNames(const EventLayout& layout);

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_EVENT_LAYOUTS_H
