#include "frame_channel.h"

#include "wipe.h"

namespace servicehost {

bool FrameSender::Send(FrameKind kind, uint16_t code, uint32_t callId, const std::vector<uint8_t>& payload) {
  if (payload.size() > MAX_FRAME_PAYLOAD) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  buffer_.clear();
  EncodeFrame(kind, code, callId, payload.data(), payload.size(), &buffer_);
  const bool sent = stream_->WriteAll(buffer_.data(), buffer_.size());
  // The frame may have carried a request's texts; the next one must not find them.
  WipeBytes(buffer_.data(), buffer_.size());
  buffer_.clear();
  return sent;
}

bool FrameSender::SendEncoded(const std::vector<uint8_t>& frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  return stream_->WriteAll(frames.data(), frames.size());
}

FrameReceiver::Result FrameReceiver::Receive(Frame* frame) {
  for (;;) {
    switch (decoder_.Next(frame)) {
      case FrameDecoder::Result::FRAME: return Result::FRAME;
      case FrameDecoder::Result::BROKEN: return Result::BROKEN;
      case FrameDecoder::Result::NEED_MORE: break;
    }
    const long n = stream_->Read(chunk_.data(), chunk_.size());
    if (n < 0) return Result::BROKEN;
    if (n == 0) return decoder_.Finish() == FrameError::NONE ? Result::END : Result::BROKEN;
    decoder_.Feed(chunk_.data(), static_cast<size_t>(n));
    WipeBytes(chunk_.data(), static_cast<size_t>(n));
  }
}

}  // namespace servicehost
