// Frames over a ByteStream: a sender that keeps each frame whole when several threads send, and a
// receiver that reads the stream in large pieces and hands out one frame at a time. Both wipe their
// buffers once the bytes are written or decoded, since a request's frame may carry passwords.
#ifndef SERVICEHOST_CHANNEL_FRAME_CHANNEL_H
#define SERVICEHOST_CHANNEL_FRAME_CHANNEL_H

#include <mutex>
#include <vector>

#include "frame.h"
#include "platform/byte_stream.h"

namespace servicehost {

class FrameSender {
 public:
  explicit FrameSender(ByteStream* stream) : stream_(stream) {}
  // False when the payload is too long or the other end is gone.
  bool Send(FrameKind kind, uint16_t code, uint32_t callId, const std::vector<uint8_t>& payload);
  // Frames already encoded (EncodeFrame), one after another, in one write.
  bool SendEncoded(const std::vector<uint8_t>& frames);

 private:
  std::mutex mutex_;
  ByteStream* stream_;
  std::vector<uint8_t> buffer_;
};

class FrameReceiver {
 public:
  enum class Result { FRAME, END, BROKEN };
  explicit FrameReceiver(ByteStream* stream) : stream_(stream), chunk_(1u << 16) {}
  // The next frame; END when the stream ended between frames; BROKEN for a malformed or cut frame or a
  // failed read (error() tells which).
  Result Receive(Frame* frame);
  FrameError error() const { return decoder_.error(); }
  // Whether Receive would return without reading: a whole frame (or the error) is at hand.
  bool Buffered() const { return decoder_.HasFrame(); }

 private:
  ByteStream* stream_;
  FrameDecoder decoder_;
  std::vector<uint8_t> chunk_;
};

}  // namespace servicehost

#endif  // SERVICEHOST_CHANNEL_FRAME_CHANNEL_H
