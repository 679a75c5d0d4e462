#include "fuzz_input.h"

#include "record_layout.h"

namespace record_fuzz {

FuzzInput DecodeInput(const uint8_t* data, size_t size) {
  uint8_t header[kInputHeader] = {};
  for (size_t i = 0; i < kInputHeader && i < size; ++i) header[i] = data[i];
  FuzzInput input;
  input.callbacksThrow = (header[0] & 1) != 0;
  input.failingAllocation = (header[0] >> 1) & 7;
  input.allocationsBeforeFailure = header[0] >> 4;
  input.wparam = static_cast<uint32_t>(header[1]) | static_cast<uint32_t>(header[2]) << 8 |
                 static_cast<uint32_t>(header[3]) << 16 | static_cast<uint32_t>(header[4]) << 24;
  const size_t skip = size < kInputHeader ? size : kInputHeader;
  input.record = ConformingRecord(data + skip, size - skip);
  return input;
}

std::vector<uint8_t> EncodeInput(const std::vector<uint8_t>& record, uint32_t wparam, uint8_t flags) {
  std::vector<uint8_t> bytes = {flags};
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(wparam >> (8 * i)));
  bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

}  // namespace record_fuzz
