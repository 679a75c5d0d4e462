// The channel's framing: whole frames come out as they went in, however the bytes are cut on the way;
// a header that announces too much or an unknown kind, garbage, and a stream that ends inside a frame
// are errors, and nothing past them is read; whether a frame is at hand is known without reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/frame.h"

namespace servicehost {
namespace {

std::vector<uint8_t> Header(uint32_t length, uint16_t kind, uint16_t code, uint32_t callId) {
  std::vector<uint8_t> h;
  for (int i = 0; i < 4; ++i) h.push_back(static_cast<uint8_t>(length >> (8 * i)));
  h.push_back(static_cast<uint8_t>(kind));
  h.push_back(static_cast<uint8_t>(kind >> 8));
  h.push_back(static_cast<uint8_t>(code));
  h.push_back(static_cast<uint8_t>(code >> 8));
  for (int i = 0; i < 4; ++i) h.push_back(static_cast<uint8_t>(callId >> (8 * i)));
  return h;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(Frame, HeaderIsTwelveLittleEndianBytes) {
  std::vector<uint8_t> out;
  const uint8_t payload[] = {9, 8, 7};
  EncodeFrame(FRAME_REQUEST, 0x0102, 0x0A0B0C0D, payload, sizeof payload, &out);
  EXPECT_EQ(Concat({Header(3, FRAME_REQUEST, 0x0102, 0x0A0B0C0D), {9, 8, 7}}), out);
}

struct StreamCase {
  const char* name;
  std::vector<uint8_t> bytes;
  size_t frames;       // frames that come out before the end or the error
  FrameError error;    // after the last frame (NONE: the stream ended cleanly)
};

std::vector<StreamCase> StreamCases() {
  const std::vector<uint8_t> reply = Concat({Header(4, FRAME_REPLY, 3, 7), {0, 0, 0, 0}});
  const std::vector<uint8_t> empty = Header(0, FRAME_GOODBYE, 0, 0);
  return {
      {"one frame", reply, 1, FrameError::NONE},
      {"two frames and an empty one", Concat({reply, reply, empty}), 3, FrameError::NONE},
      {"nothing", {}, 0, FrameError::NONE},
      {"cut in the header", std::vector<uint8_t>(reply.begin(), reply.begin() + 7), 0, FrameError::CUT},
      {"cut in the payload", std::vector<uint8_t>(reply.begin(), reply.end() - 1), 0, FrameError::CUT},
      {"a frame, then one cut", Concat({reply, std::vector<uint8_t>(reply.begin(), reply.begin() + 13)}), 1,
       FrameError::CUT},
      {"one byte too long", Header(MAX_FRAME_PAYLOAD + 1, FRAME_EVENT, 0, 0), 0, FrameError::TOO_LONG},
      {"the longest length there is", Header(0xFFFFFFFFu, FRAME_EVENT, 0, 0), 0, FrameError::TOO_LONG},
      {"kind 0", Header(0, 0, 0, 0), 0, FrameError::UNKNOWN_KIND},
      {"a kind past the last", Header(0, FRAME_KIND_LAST + 1, 0, 0), 0, FrameError::UNKNOWN_KIND},
      {"a good frame, then a bad kind", Concat({reply, Header(0, 0x7777, 0, 0), reply}), 1, FrameError::UNKNOWN_KIND},
      {"garbage", std::vector<uint8_t>(40, 0xEE), 0, FrameError::TOO_LONG},
      {"text instead of frames", std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o', ' ', 'h', 'o', 's', 't', '\n', 0}),
       0, FrameError::TOO_LONG},
  };
}

class FrameStream : public ::testing::TestWithParam<size_t> {};

// Every case, fed in pieces of 1, 5 and all bytes at once.
TEST_P(FrameStream, FramesAndErrorsWhateverThePieces) {
  const size_t piece = GetParam();
  for (const StreamCase& c : StreamCases()) {
    SCOPED_TRACE(c.name);
    FrameDecoder decoder;
    size_t frames = 0;
    bool failed = false;
    for (size_t at = 0; at < c.bytes.size() && !failed; at += piece) {
      const size_t n = std::min(piece, c.bytes.size() - at);
      decoder.Feed(c.bytes.data() + at, n);
      Frame frame;
      for (;;) {
        // Whether a frame is at hand says what Next gives without another byte, at every cut.
        const bool atHand = decoder.HasFrame();
        const FrameDecoder::Result r = decoder.Next(&frame);
        EXPECT_EQ(atHand, r != FrameDecoder::Result::NEED_MORE) << "at byte " << at;
        if (r == FrameDecoder::Result::FRAME) {
          ++frames;
          EXPECT_LE(frame.payload.size(), MAX_FRAME_PAYLOAD);
          continue;
        }
        failed = r == FrameDecoder::Result::BROKEN;
        break;
      }
    }
    const FrameError error = failed ? decoder.error() : decoder.Finish();
    EXPECT_EQ(c.frames, frames);
    EXPECT_EQ(c.error, error) << FrameErrorText(error);
    // An error stays: nothing more comes out, whatever follows.
    if (error != FrameError::NONE) {
      const std::vector<uint8_t> more = Concat({Header(0, FRAME_GOODBYE, 0, 0)});
      decoder.Feed(more.data(), more.size());
      Frame frame;
      EXPECT_EQ(FrameDecoder::Result::BROKEN, decoder.Next(&frame));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pieces, FrameStream, ::testing::Values(size_t{1}, size_t{5}, size_t{1} << 20));

TEST(Frame, ValuesOfAFrameComeBack) {
  std::vector<uint8_t> bytes;
  const std::vector<uint8_t> payload(1000, 0x5A);
  EncodeFrame(FRAME_EVENT, 0, 0xFFFFFFFFu, payload.data(), payload.size(), &bytes);
  EncodeFrame(FRAME_CONTROL, 17, 2, nullptr, 0, &bytes);
  FrameDecoder decoder;
  decoder.Feed(bytes.data(), bytes.size());
  Frame frame;
  ASSERT_EQ(FrameDecoder::Result::FRAME, decoder.Next(&frame));
  EXPECT_EQ(FRAME_EVENT, frame.header.kind);
  EXPECT_EQ(0xFFFFFFFFu, frame.header.callId);
  EXPECT_EQ(payload, frame.payload);
  ASSERT_EQ(FrameDecoder::Result::FRAME, decoder.Next(&frame));
  EXPECT_EQ(FRAME_CONTROL, frame.header.kind);
  EXPECT_EQ(17, frame.header.code);
  EXPECT_EQ(2u, frame.header.callId);
  EXPECT_TRUE(frame.payload.empty());
  EXPECT_EQ(FrameDecoder::Result::NEED_MORE, decoder.Next(&frame));
  EXPECT_EQ(FrameError::NONE, decoder.Finish());
}

TEST(Frame, TheLongestFrameAllowedPasses) {
  std::vector<uint8_t> bytes;
  const std::vector<uint8_t> payload(MAX_FRAME_PAYLOAD, 1);
  EncodeFrame(FRAME_EVENT, 0, 1, payload.data(), payload.size(), &bytes);
  FrameDecoder decoder;
  decoder.Feed(bytes.data(), bytes.size());
  Frame frame;
  ASSERT_EQ(FrameDecoder::Result::FRAME, decoder.Next(&frame));
  EXPECT_EQ(MAX_FRAME_PAYLOAD, frame.payload.size());
}

}  // namespace
}  // namespace servicehost
