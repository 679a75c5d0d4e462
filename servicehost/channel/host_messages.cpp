#include "host_messages.h"

#include <string.h>

#include "events/event_span.h"
#include "frame.h"
#include "message.h"

namespace servicehost {

bool DecodeHello(const std::vector<uint8_t>& payload, Hello* hello) {
  MessageReader in(payload);
  const int32_t state = in.I32();
  std::string text;
  in.Text(&text, MAX_HELLO_TEXT_BYTES);
  in.I32();  // the host's width: the proxy needs none of it
  if (!in.Done()) return false;
  hello->state = state;
  hello->loaded = state == HELLO_SERVING;
  hello->text = std::move(text);
  return true;
}

EventDecode DecodeEvent(const std::vector<uint8_t>& payload, EventRecord* record) {
  MessageReader in(payload);
  const uint64_t wparam = in.U64();
  const uint64_t origin = in.U64();
  size_t length = 0;
  const uint8_t* bytes = in.Rest(&length);
  if (!in.ok()) return EventDecode::MALFORMED;
  if (length > MAX_EVENT_RECORD_BYTES) return EventDecode::TOO_LONG;
  size_t span = 0;
  // The copy holds exactly what the bridge reads of it: a record whose bytes end early or run on is
  // refused, never posted.
  if (!MeasureEventRecord(bytes, length, &span) || span != length) return EventDecode::MALFORMED;
  record->wparam = wparam;
  record->origin = origin;
  record->bytes = bytes;
  record->length = length;
  return EventDecode::OK;
}

void EncodeEvent(uint64_t wparam, uint64_t origin, const uint8_t* bytes, size_t length, std::vector<uint8_t>* out) {
  constexpr size_t kValues = 2 * sizeof(uint64_t);
  EncodeFrameHeader(FRAME_EVENT, 0, 0, kValues + length, out);
  const size_t at = out->size();
  out->resize(at + kValues + length);
  uint8_t* p = out->data() + at;
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(wparam >> (8 * i));
  for (int i = 0; i < 8; ++i) p[8 + i] = static_cast<uint8_t>(origin >> (8 * i));
  memcpy(p + kValues, bytes, length);
}

bool DecodeSessionEnded(const std::vector<uint8_t>& payload, int32_t* closeStatus) {
  MessageReader in(payload);
  const int32_t status = in.I32();
  if (!in.Done()) return false;
  *closeStatus = status;
  return true;
}

bool DecodeTraceLevel(const std::vector<uint8_t>& payload, int32_t* level) {
  MessageReader in(payload);
  const int32_t value = in.I32();
  if (!in.Done()) return false;
  *level = value;
  return true;
}

bool DecodeTraceLine(const std::vector<uint8_t>& payload, std::string* component, std::string* text) {
  MessageReader in(payload);
  in.Text(component, MAX_TRACE_COMPONENT_BYTES);
  in.Text(text, MAX_TRACE_TEXT_BYTES);
  return in.Done();
}

}  // namespace servicehost
