// The payloads the host sends besides replies, as the proxy reads them: the hello, an event record and
// a trace level; and the proxy's trace line, as the host reads it. Each decoder checks every length against the payload and its bound; a payload that
// fails is a breach of the channel's rules, and the proxy ends the connection on it.
#ifndef SERVICEHOST_CHANNEL_HOST_MESSAGES_H
#define SERVICEHOST_CHANNEL_HOST_MESSAGES_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "frame.h"

namespace servicehost {

enum : size_t { MAX_HELLO_TEXT_BYTES = 1u << 14 };

struct Hello {
  int32_t state = HELLO_NO_SERVICE_LIBRARY;  // HelloState (frame.h)
  bool loaded = false;  // state is HELLO_SERVING
  std::string text;  // the service library's path, or why it is not served
};
// False when the payload is not exactly a hello: its state, the text, the host's width in bits.
bool DecodeHello(const std::vector<uint8_t>& payload, Hello* hello);

enum class EventDecode {
  OK,
  MALFORMED,  // the values are cut, or the record's bytes end early or run on past its span
  TOO_LONG,   // the record is longer than the host ever sends (MAX_EVENT_RECORD_BYTES)
};
struct EventRecord {
  uint64_t wparam = 0;
  uint64_t origin = 0;           // the service's record, its address in the host
  const uint8_t* bytes = nullptr;  // into the payload
  size_t length = 0;
};
EventDecode DecodeEvent(const std::vector<uint8_t>& payload, EventRecord* record);
// The host's side: appends an EVENT frame of the record's `length` bytes to `out`, read straight from
// the service's record (the pump's one copy of it).
void EncodeEvent(uint64_t wparam, uint64_t origin, const uint8_t* bytes, size_t length, std::vector<uint8_t>* out);

// A SESSION_ENDED frame's payload: the status of the host's own eCloseApi. False when it is not
// exactly one status.
bool DecodeSessionEnded(const std::vector<uint8_t>& payload, int32_t* closeStatus);

// A TRACE_LEVEL frame's payload. False when it is not exactly one level.
bool DecodeTraceLevel(const std::vector<uint8_t>& payload, int32_t* level);
// A TRACE_LINE frame's payload: the component and the line, within their bounds (frame.h), and nothing
// more.
bool DecodeTraceLine(const std::vector<uint8_t>& payload, std::string* component, std::string* text);

}  // namespace servicehost

#endif  // SERVICEHOST_CHANNEL_HOST_MESSAGES_H
