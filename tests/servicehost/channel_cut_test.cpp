// Every well-formed frame of each side, cut at every byte: the frame decoder waits for more and calls a
// stream that ends there cut, never handing out a frame; the same frame with its payload cut at every
// byte is refused by the side that reads it. Each prefix lies in storage of exactly its size, so that
// the AddressSanitizer build sees a read past it. The fuzz target's checks run on each whole frame too.
#include <gtest/gtest.h>

#include <memory>
#include <string.h>

#include "channel/frame.h"
#include "channel_streams.h"

namespace servicehost {
namespace {

using channel_fuzz::Side;
using channel_fuzz::ValidFrame;

const char* SideName(Side side) { return side == Side::HOST ? "host" : "proxy"; }

TEST(ChannelCut, EveryValidFrameIsTakenWholeInAnyPieces) {
  const std::vector<ValidFrame> frames = channel_fuzz::ValidFrames();
  ASSERT_GT(frames.size(), 60u);
  std::vector<uint8_t> streams[2];
  for (const ValidFrame& frame : frames) {
    SCOPED_TRACE(frame.name);
    EXPECT_TRUE(channel_fuzz::Accepts(frame.side, frame.bytes)) << "read by the " << SideName(frame.side);
    for (const size_t piece : {0, 1, 5}) {
      EXPECT_EQ("", channel_fuzz::ReadStream(frame.side, frame.bytes.data(), frame.bytes.size(), piece));
    }
    std::vector<uint8_t>& stream = streams[frame.side == Side::PROXY];
    stream.insert(stream.end(), frame.bytes.begin(), frame.bytes.end());
  }
  for (const Side side : {Side::HOST, Side::PROXY}) {
    const std::vector<uint8_t>& stream = streams[side == Side::PROXY];
    for (const size_t piece : {0, 1, 7, 4096}) {
      EXPECT_EQ("", channel_fuzz::ReadStream(side, stream.data(), stream.size(), piece)) << SideName(side);
    }
  }
}

TEST(ChannelCut, AFrameCutAtEveryByteWaitsAndEndsCut) {
  for (const ValidFrame& frame : channel_fuzz::ValidFrames()) {
    SCOPED_TRACE(frame.name);
    for (size_t cut = 0; cut < frame.bytes.size(); ++cut) {
      std::unique_ptr<uint8_t[]> prefix(new uint8_t[cut == 0 ? 1 : cut]);
      memcpy(prefix.get(), frame.bytes.data(), cut);
      FrameDecoder decoder;
      decoder.Feed(prefix.get(), cut);
      Frame out;
      ASSERT_EQ(FrameDecoder::Result::NEED_MORE, decoder.Next(&out)) << "cut at " << cut;
      EXPECT_EQ(cut == 0 ? FrameError::NONE : FrameError::CUT, decoder.Finish()) << "cut at " << cut;
      EXPECT_EQ("", channel_fuzz::ReadStream(frame.side, prefix.get(), cut, 1)) << "cut at " << cut;
    }
  }
}

TEST(ChannelCut, APayloadCutAtEveryByteIsRefused) {
  for (const ValidFrame& frame : channel_fuzz::ValidFrames()) {
    SCOPED_TRACE(frame.name);
    FrameHeader header;
    ASSERT_EQ(FrameError::NONE, DecodeFrameHeader(frame.bytes.data(), &header));
    for (size_t cut = 0; cut < header.length; ++cut) {
      std::vector<uint8_t> shorter;
      EncodeFrame(static_cast<FrameKind>(header.kind), header.code, header.callId,
                  frame.bytes.data() + FRAME_HEADER_BYTES, cut, &shorter);
      EXPECT_FALSE(channel_fuzz::Accepts(frame.side, shorter)) << "payload cut at " << cut;
    }
    // One byte more than the payload holds is refused as well (a goodbye carries nothing).
    std::vector<uint8_t> longer;
    std::vector<uint8_t> payload(frame.bytes.begin() + FRAME_HEADER_BYTES, frame.bytes.end());
    payload.push_back(0);
    EncodeFrame(static_cast<FrameKind>(header.kind), header.code, header.callId, payload.data(), payload.size(),
                &longer);
    EXPECT_FALSE(channel_fuzz::Accepts(frame.side, longer)) << "a byte more";
  }
}

}  // namespace
}  // namespace servicehost
