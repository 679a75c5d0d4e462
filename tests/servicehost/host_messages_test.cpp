// What the proxy reads of the host's hello, event and trace frames: an event record is taken only when
// its bytes are exactly what the bridge reads of it and no longer than the host ever sends; a hello or
// level that is cut is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/frame.h"
#include "channel/host_messages.h"
#include "channel/message.h"
#include "record_bytes.h"

namespace servicehost {
namespace {

using bridge_test::RecordBytes;

std::vector<uint8_t> EventPayload(const std::vector<uint8_t>& record) {
  MessageWriter w;
  w.U64(0x1122334455667788ull);
  w.U64(0xCAFE);
  w.Raw(record.data(), record.size());
  return w.bytes();
}

// A plain-text record (type 272, its text at 24) of `total` bytes: 24 and the text with its zero unit.
std::vector<uint8_t> TextRecordOf(size_t total) {
  return RecordBytes(272).Text(24, std::u16string((total - 24) / 2 - 1, u'x')).bytes();
}

TEST(HostMessages, EventRecordsAreTakenOnlyWithinTheirSpanAndTheHostsBound) {
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
    EventDecode expected;
  };
  const std::vector<uint8_t> plain = RecordBytes(279).Param(1, 7).bytes();
  std::vector<uint8_t> runsOn = plain;
  runsOn.push_back(0);
  const std::vector<uint8_t> longest = TextRecordOf(MAX_EVENT_RECORD_BYTES);
  const std::vector<uint8_t> tooLong = TextRecordOf(MAX_EVENT_RECORD_BYTES + 2);
  const std::vector<uint8_t> frameBound = TextRecordOf(MAX_FRAME_PAYLOAD - 16);
  std::vector<uint8_t> cutHeader = EventPayload(plain);
  cutHeader.resize(15);
  const Case cases[] = {
      {"a plain record", EventPayload(plain), EventDecode::OK},
      {"the longest record the host sends", EventPayload(longest), EventDecode::OK},
      {"two bytes longer than the host sends", EventPayload(tooLong), EventDecode::TOO_LONG},
      {"as long as a frame may be", EventPayload(frameBound), EventDecode::TOO_LONG},
      {"a byte past its span", EventPayload(runsOn), EventDecode::MALFORMED},
      {"a record cut short", EventPayload(std::vector<uint8_t>(plain.begin(), plain.end() - 1)), EventDecode::MALFORMED},
      {"no record at all", EventPayload({}), EventDecode::MALFORMED},
      {"cut in wParam and origin", cutHeader, EventDecode::MALFORMED},
      {"nothing", {}, EventDecode::MALFORMED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventRecord record;
    EXPECT_EQ(c.expected, DecodeEvent(c.payload, &record));
    if (c.expected == EventDecode::OK) {
      EXPECT_EQ(0x1122334455667788ull, record.wparam);
      EXPECT_EQ(0xCAFEu, record.origin);
      EXPECT_EQ(c.payload.size() - 16, record.length);
      EXPECT_EQ(c.payload.data() + 16, record.bytes);
    }
  }
}

// The host writes event frames straight into its batch; the proxy must read each back whole, in order,
// however many share a batch.
TEST(HostMessages, EventFramesTheHostBatchesAreReadBackOneByOne) {
  const std::vector<uint8_t> plain = RecordBytes(279).Param(1, 7).bytes();
  const std::vector<uint8_t> text = TextRecordOf(64);
  std::vector<uint8_t> batch = {0xEE};  // what came before stays as it was
  EncodeEvent(0x8877665544332211ull, 0xFFFFFFFF00000001ull, plain.data(), plain.size(), &batch);
  EncodeEvent(3, 0xCAFE, text.data(), text.size(), &batch);
  ASSERT_EQ(0xEE, batch[0]);
  FrameDecoder decoder;
  decoder.Feed(batch.data() + 1, batch.size() - 1);
  const struct {
    uint64_t wparam, origin;
    const std::vector<uint8_t>& bytes;
  } expected[] = {{0x8877665544332211ull, 0xFFFFFFFF00000001ull, plain}, {3, 0xCAFE, text}};
  for (const auto& e : expected) {
    Frame frame;
    ASSERT_EQ(FrameDecoder::Result::FRAME, decoder.Next(&frame));
    EXPECT_EQ(FRAME_EVENT, frame.header.kind);
    EXPECT_EQ(0u, frame.header.code);
    EXPECT_EQ(0u, frame.header.callId);
    EventRecord record;
    ASSERT_EQ(EventDecode::OK, DecodeEvent(frame.payload, &record));
    EXPECT_EQ(e.wparam, record.wparam);
    EXPECT_EQ(e.origin, record.origin);
    EXPECT_EQ(e.bytes, std::vector<uint8_t>(record.bytes, record.bytes + record.length));
  }
  Frame none;
  EXPECT_EQ(FrameDecoder::Result::NEED_MORE, decoder.Next(&none));
}

TEST(HostMessages, HelloAndTraceLevel) {
  MessageWriter hello;
  hello.I32(1);
  hello.Text("/opt/lumapi.dll");
  hello.I32(32);
  Hello got;
  ASSERT_TRUE(DecodeHello(hello.bytes(), &got));
  EXPECT_EQ(HELLO_SERVING, got.state);
  EXPECT_EQ("/opt/lumapi.dll", got.text);
  for (size_t cut = 0; cut < hello.bytes().size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(DecodeHello(std::vector<uint8_t>(hello.bytes().begin(), hello.bytes().begin() + cut), &got));
  }
  std::vector<uint8_t> runsOn = hello.bytes();
  runsOn.push_back(0);
  EXPECT_FALSE(DecodeHello(runsOn, &got));
  MessageWriter tooLong;
  tooLong.I32(0);
  tooLong.Text(std::string(MAX_HELLO_TEXT_BYTES + 1, 'r'));
  EXPECT_FALSE(DecodeHello(tooLong.bytes(), &got));

  MessageWriter level;
  level.I32(3);
  int32_t value = 0;
  EXPECT_TRUE(DecodeTraceLevel(level.bytes(), &value));
  EXPECT_EQ(3, value);
  level.U8(0);
  EXPECT_FALSE(DecodeTraceLevel(level.bytes(), &value));
  EXPECT_FALSE(DecodeTraceLevel({1, 0, 0}, &value));
}

}  // namespace
}  // namespace servicehost
