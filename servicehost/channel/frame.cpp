#include "frame.h"

#include <string.h>

#include "wipe.h"

namespace servicehost {

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void PutU32(uint32_t v, std::vector<uint8_t>* out) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(uint16_t v, std::vector<uint8_t>* out) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

const char* FrameErrorText(FrameError error) {
  switch (error) {
    case FrameError::NONE: return "no error";
    case FrameError::TOO_LONG: return "a frame longer than the channel allows";
    case FrameError::UNKNOWN_KIND: return "a frame of an unknown kind";
    case FrameError::CUT: return "the channel ended inside a frame";
  }
  return "?";
}

FrameError DecodeFrameHeader(const uint8_t* bytes, FrameHeader* header) {
  FrameHeader h;
  h.length = ReadU32(bytes);
  h.kind = ReadU16(bytes + 4);
  h.code = ReadU16(bytes + 6);
  h.callId = ReadU32(bytes + 8);
  if (h.length > MAX_FRAME_PAYLOAD) return FrameError::TOO_LONG;
  if (h.kind < FRAME_KIND_FIRST || h.kind > FRAME_KIND_LAST) return FrameError::UNKNOWN_KIND;
  *header = h;
  return FrameError::NONE;
}

void EncodeFrameHeader(FrameKind kind, uint16_t code, uint32_t callId, size_t length, std::vector<uint8_t>* out) {
  PutU32(static_cast<uint32_t>(length), out);
  PutU16(kind, out);
  PutU16(code, out);
  PutU32(callId, out);
}

void EncodeFrame(FrameKind kind, uint16_t code, uint32_t callId, const uint8_t* payload, size_t length,
                 std::vector<uint8_t>* out) {
  out->reserve(out->size() + FRAME_HEADER_BYTES + length);
  EncodeFrameHeader(kind, code, callId, length, out);
  if (length != 0) out->insert(out->end(), payload, payload + length);
}

Frame::~Frame() { WipeBytes(payload.data(), payload.size()); }

FrameDecoder::~FrameDecoder() { WipeBytes(buffer_.data(), buffer_.size()); }

void FrameDecoder::Feed(const uint8_t* bytes, size_t length) {
  if (error_ != FrameError::NONE || length == 0) return;
  // Consumed bytes are dropped before the buffer grows, so it holds at most one frame and one read.
  // Whatever is dropped or left behind by a move is wiped first.
  if (start_ != 0 && start_ == buffer_.size()) {
    WipeBytes(buffer_.data(), buffer_.size());
    buffer_.clear();
    start_ = 0;
  } else if (start_ > (1u << 16) && start_ * 2 > buffer_.size()) {
    const size_t kept = buffer_.size() - start_;
    memmove(buffer_.data(), buffer_.data() + start_, kept);
    WipeBytes(buffer_.data() + kept, start_);
    buffer_.resize(kept);
    start_ = 0;
  }
  const size_t size = buffer_.size();
  if (size + length > buffer_.capacity()) {
    // Grown by hand, so that the old block is wiped before it is released.
    std::vector<uint8_t> larger;
    larger.reserve(size + length > 2 * size ? size + length : 2 * size);
    larger.assign(buffer_.begin(), buffer_.end());
    WipeBytes(buffer_.data(), size);
    buffer_.swap(larger);
  }
  buffer_.insert(buffer_.end(), bytes, bytes + length);
}

FrameDecoder::Result FrameDecoder::Next(Frame* frame) {
  if (error_ != FrameError::NONE) return Result::BROKEN;
  const size_t available = buffer_.size() - start_;
  if (available < FRAME_HEADER_BYTES) return Result::NEED_MORE;
  FrameHeader header;
  error_ = DecodeFrameHeader(buffer_.data() + start_, &header);
  if (error_ != FrameError::NONE) return Result::BROKEN;
  if (available - FRAME_HEADER_BYTES < header.length) return Result::NEED_MORE;
  const uint8_t* payload = buffer_.data() + start_ + FRAME_HEADER_BYTES;
  frame->header = header;
  frame->payload.assign(payload, payload + header.length);
  start_ += FRAME_HEADER_BYTES + header.length;
  return Result::FRAME;
}

bool FrameDecoder::HasFrame() const {
  if (error_ != FrameError::NONE) return true;
  const size_t available = buffer_.size() - start_;
  if (available < FRAME_HEADER_BYTES) return false;
  FrameHeader header;
  if (DecodeFrameHeader(buffer_.data() + start_, &header) != FrameError::NONE) return true;
  return available - FRAME_HEADER_BYTES >= header.length;
}

FrameError FrameDecoder::Finish() {
  if (error_ == FrameError::NONE && start_ != buffer_.size()) error_ = FrameError::CUT;
  return error_;
}

}  // namespace servicehost
