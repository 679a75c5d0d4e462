// The framing of the service host's channel: each message is a frame of a fixed 12-byte header and a
// payload of at most MAX_FRAME_PAYLOAD bytes. The header is little-endian:
//
//   offset 0  u32  payload length
//   offset 4  u16  kind (FrameKind)
//   offset 6  u16  code: the operation of a request, the control operation of a control frame, else 0
//   offset 8  u32  call id: matches a reply to its request, so that several calls can be in flight
//
// A frame whose length is too large or whose kind is unknown ends the connection: the reader never
// allocates or reads on the word of a bad header.
#ifndef SERVICEHOST_CHANNEL_FRAME_H
#define SERVICEHOST_CHANNEL_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace servicehost {

enum FrameKind : uint16_t {
  FRAME_HELLO = 1,          // host to proxy, first: whether the service library was loaded, or why not
  FRAME_REQUEST = 2,        // proxy to host: one service operation with its in values
  FRAME_REPLY = 3,          // host to proxy: the status and out values of the request with the same id
  FRAME_EVENT = 4,          // host to proxy: one event record's wParam, its address in the host, its bytes
  FRAME_CONTROL = 5,        // proxy to host: a control call of a test (control_operations.h)
  FRAME_CONTROL_REPLY = 6,  // host to proxy: its answer
  FRAME_TRACE = 7,          // either way, by its code (TraceCode): a line of the bridge, or the level
  FRAME_GOODBYE = 8,        // either way: the sender ends the connection in order
  FRAME_SESSION_ENDED = 9,  // host to proxy: its event pump ended by itself and it closed the service
                            // session: i32 the status of that eCloseApi (host_messages.h)
};
enum : uint16_t { FRAME_KIND_FIRST = FRAME_HELLO, FRAME_KIND_LAST = FRAME_SESSION_ENDED };

// The hello's first value (i32), then a text: the service library's path, or why the host cannot serve.
enum HelloState : int32_t {
  HELLO_NO_SERVICE_LIBRARY = 0,  // the service library was not found or not loaded
  HELLO_SERVING = 1,
  HELLO_NOT_SERVING = 2,  // loaded, but the host cannot serve it (no eFreeEventMemory, no event window)
};

// The code of a trace frame, and its payload. The bridge's lines cross formatted; the host writes them
// into the trace library it loaded, which must be at its writing level then (the gate the bridge opened
// on the proxy's word is checked again where the line is written).
enum TraceCode : uint16_t {
  TRACE_LINE = 1,   // proxy to host: text component, text line
  TRACE_LEVEL = 2,  // host to proxy: i32 the trace library's level (0: none); after the hello, at each change
};

enum : size_t {
  MAX_TRACE_COMPONENT_BYTES = 256,
  MAX_TRACE_TEXT_BYTES = 1u << 16,  // a longer line is cut to this
};

enum : size_t {
  FRAME_HEADER_BYTES = 12,
  MAX_FRAME_PAYLOAD = 1u << 20,  // 1 MiB: far above any request, reply or event record
  // The longest event record the host sends (its span, event_span.h): a longer one is handed back to the
  // service in the host, and the proxy refuses one as a breach of the channel's rules.
  MAX_EVENT_RECORD_BYTES = 1u << 16,
};

struct FrameHeader {
  uint32_t length = 0;
  uint16_t kind = 0;
  uint16_t code = 0;
  uint32_t callId = 0;
};

// A frame's payload may carry a request's texts: it is wiped when the frame goes.
struct Frame {
  Frame() = default;
  Frame(Frame&&) = default;
  Frame& operator=(Frame&&) = default;
  ~Frame();

  FrameHeader header;
  std::vector<uint8_t> payload;
};

enum class FrameError {
  NONE,
  TOO_LONG,      // the header announces more than MAX_FRAME_PAYLOAD bytes
  UNKNOWN_KIND,  // the header's kind is none of FrameKind
  CUT,           // the stream ended inside a frame
};
const char* FrameErrorText(FrameError error);

// Checks and reads a header from FRAME_HEADER_BYTES bytes.
FrameError DecodeFrameHeader(const uint8_t* bytes, FrameHeader* header);
// Appends a frame's header to `out`; its `length` bytes of payload must follow.
void EncodeFrameHeader(FrameKind kind, uint16_t code, uint32_t callId, size_t length, std::vector<uint8_t>* out);
// Appends the frame (header and payload) to `out`. The payload must not exceed MAX_FRAME_PAYLOAD.
void EncodeFrame(FrameKind kind, uint16_t code, uint32_t callId, const uint8_t* payload, size_t length,
                 std::vector<uint8_t>* out);

// Cuts a byte stream into frames. Bytes are fed as they arrive; complete frames come out in order. After
// the first error every later call reports it again. Every byte it held is wiped before its memory is
// reused or released.
class FrameDecoder {
 public:
  enum class Result { FRAME, NEED_MORE, BROKEN };
  FrameDecoder() = default;
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;
  ~FrameDecoder();

  void Feed(const uint8_t* bytes, size_t length);
  // The next complete frame, NEED_MORE when the bytes so far end inside one, or BROKEN.
  Result Next(Frame* frame);
  // Whether Next would give a frame or BROKEN with no more bytes fed.
  bool HasFrame() const;
  // To be called when the stream ended: CUT when bytes of an unfinished frame are left, else NONE.
  FrameError Finish();
  FrameError error() const { return error_; }

 private:
  std::vector<uint8_t> buffer_;
  size_t start_ = 0;  // first byte not yet consumed
  FrameError error_ = FrameError::NONE;
};

}  // namespace servicehost

#endif  // SERVICEHOST_CHANNEL_FRAME_H
