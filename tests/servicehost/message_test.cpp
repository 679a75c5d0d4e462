// The values inside a payload: each read checks what is left, and a payload that lies about a length
// fails instead of being read past.
#include <gtest/gtest.h>

#include "channel/message.h"

namespace servicehost {
namespace {

TEST(Message, ValuesComeBackInOrder) {
  MessageWriter w;
  w.U8(7);
  w.I32(-5);
  w.U64(0x0102030405060708ull);
  w.Text("eLogon");
  const uint16_t units[] = {'h', 0xD83D, 0xDE00, 0};
  w.Units(units, 4);
  w.Units(nullptr, 0);
  MessageReader r(w.bytes());
  EXPECT_EQ(7, r.U8());
  EXPECT_EQ(-5, r.I32());
  EXPECT_EQ(0x0102030405060708ull, r.U64());
  std::string text;
  EXPECT_TRUE(r.Text(&text, 64));
  EXPECT_EQ("eLogon", text);
  std::vector<uint16_t> got;
  bool isNull = true;
  EXPECT_TRUE(r.Units(&got, &isNull, 16));
  EXPECT_FALSE(isNull);
  EXPECT_EQ(std::vector<uint16_t>(units, units + 4), got);
  EXPECT_TRUE(r.Units(&got, &isNull, 16));
  EXPECT_TRUE(isNull);
  EXPECT_TRUE(r.Done());
}

struct LyingCase {
  const char* name;
  std::vector<uint8_t> bytes;
  int read;  // 0: units (limit 8), 1: bytes (limit 8), 2: two u32
};

TEST(Message, ALyingPayloadFails) {
  const std::vector<LyingCase> cases = {
      {"units: more than are there", {3, 0, 0, 0, 'a', 0}, 0},
      {"units: more than the limit", {9, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0}, 0},
      {"units: a negative count", {0xFE, 0xFF, 0xFF, 0xFF}, 0},
      {"units: a huge count", {0xFF, 0xFF, 0xFF, 0x7F, 1, 0}, 0},
      {"units: the count cut", {1, 0}, 0},
      {"bytes: more than are there", {5, 0, 0, 0, 1, 2}, 1},
      {"bytes: more than the limit", {9, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1},
      {"u32: cut", {1, 2, 3, 4, 5}, 2},
  };
  for (const LyingCase& c : cases) {
    SCOPED_TRACE(c.name);
    MessageReader r(c.bytes);
    std::vector<uint16_t> units;
    std::vector<uint8_t> bytes;
    bool isNull = false;
    switch (c.read) {
      case 0: EXPECT_FALSE(r.Units(&units, &isNull, 8)); break;
      case 1: EXPECT_FALSE(r.Bytes(&bytes, 8)); break;
      default: r.U32(); r.U32(); break;
    }
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.Done());
    // Once failed, every later read fails too and yields nothing.
    EXPECT_EQ(0u, r.U32());
    EXPECT_FALSE(r.ok());
  }
}

TEST(Message, BytesLeftOverAreNotDone) {
  MessageWriter w;
  w.I32(1);
  w.U8(0);
  MessageReader r(w.bytes());
  r.I32();
  EXPECT_TRUE(r.ok());
  EXPECT_FALSE(r.Done());
}

}  // namespace
}  // namespace servicehost
