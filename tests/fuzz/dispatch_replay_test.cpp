// The fuzz target's checks, run as a test on every target: each crafted seed input, and each input that
// fuzzing once found to fail, dispatched through a live session.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dispatch_harness.h"
#include "event_shapes.h"
#include "fuzz_input.h"
#include "record_layout.h"
#include "seed_corpus.h"

namespace {

using record_fuzz::DispatchHarness;

class DispatchReplayTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ("", harness.openFailure()); }
  DispatchHarness harness;
};

TEST_F(DispatchReplayTest, EverySeedInputPassesEveryCheck) {
  const std::vector<record_fuzz::SeedInput> seeds = record_fuzz::SeedInputs();
  ASSERT_FALSE(seeds.empty());
  for (const record_fuzz::SeedInput& seed : seeds) {
    EXPECT_EQ("", harness.Run(seed.bytes.data(), seed.bytes.size())) << "seed " << seed.name;
  }
  // Every event's seed reached its callback, and the refused and the throwing ones did not stop that.
  EXPECT_GE(harness.callbacks(), 2 * record_fuzz::EventShapes().size());
}

// Short and empty inputs, and records whose fields lead the bridge to the edges of the record.
TEST_F(DispatchReplayTest, EdgeRecordsPassEveryCheck) {
  struct Case {
    const char* name;
    std::vector<uint8_t> input;
  };
  auto record = [](uint32_t code, size_t offset, uint32_t value) {
    std::vector<uint8_t> bytes(record_fuzz::kHeaderSize, 0);
    record_fuzz::WriteU32(&bytes, record_fuzz::kType, code);
    record_fuzz::WriteU32(&bytes, offset, value);
    return record_fuzz::EncodeInput(bytes);
  };
  const Case cases[] = {
      {"empty input", {}},
      {"wParam only", {0, 1, 0, 0, 0}},
      {"one byte of type", {0, 1, 0, 0, 0, 0x13}},
      {"text without terminator", {0, 1, 0, 0, 0, 0x10, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a', 0, 'b'}},
      {"initialized with TextLength -1", record(257, record_fuzz::kTextLength, 0xFFFFFFFFu)},
      {"initialized with TextLength 1 and no text", record(257, record_fuzz::kTextLength, 1)},
      {"adapters claiming 10 names", record(301, 24, 10)},
      {"adapters claiming 11 names", record(301, 24, 11)},
      {"adapters claiming 4294967295 names", record(301, 24, 0xFFFFFFFFu)},
      {"adapters claiming 2147483648 names", record(301, 24, 0x80000000u)},
  };
  for (const Case& c : cases) EXPECT_EQ("", harness.Run(c.input.data(), c.input.size())) << c.name;
}

}  // namespace
