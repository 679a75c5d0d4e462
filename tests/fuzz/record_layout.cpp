#include "record_layout.h"

#include <algorithm>

namespace record_fuzz {

namespace {

// Fixed spans of the types whose payload lies at fixed offsets.
constexpr size_t kConnectionInfoText = 56;
constexpr size_t kNetworkCapabilitiesSpan = 36;
constexpr size_t kNetworkStatusSpan = 40;
constexpr size_t kAdaptersNames = 32;
constexpr size_t kAdapterSlot = 256;
constexpr uint32_t kAdapterSlots = 10;  // the bridge delivers at most ten names
constexpr size_t kModemStatusSpan = 168;
constexpr size_t kModemStatisticsSpan = 174;

void PadTo(std::vector<uint8_t>* bytes, size_t size) {
  if (bytes->size() < size) bytes->resize(size, 0);
}

// A text of UTF-16 units starts at `offset`: unless a zero unit follows inside the record, one is added
// behind the last whole or partial unit.
void TerminateText(std::vector<uint8_t>* bytes, size_t offset) {
  PadTo(bytes, offset);
  for (size_t at = offset; at + 1 < bytes->size(); at += 2) {
    if ((*bytes)[at] == 0 && (*bytes)[at + 1] == 0) return;
  }
  const size_t units = (bytes->size() - offset + 1) / 2;
  bytes->resize(offset + 2 * units + 2, 0);
}

}  // namespace

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

void WriteU32(std::vector<uint8_t>* bytes, size_t offset, uint32_t value) {
  PadTo(bytes, offset + 4);
  for (size_t i = 0; i < 4; ++i) (*bytes)[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> ConformingRecord(const uint8_t* data, size_t size) {
  std::vector<uint8_t> record(data, data + size);
  PadTo(&record, kHeaderSize);
  switch (ReadU32(record, kType)) {
    case 257:  // the text is there only when TextLength is above zero
      if (static_cast<int32_t>(ReadU32(record, kTextLength)) > 0) TerminateText(&record, kHeaderSize);
      break;
    case 272:
    case 275:
    case 276:
    case 283:
      TerminateText(&record, kHeaderSize);
      break;
    case 262:
      TerminateText(&record, kConnectionInfoText);
      break;
    case 274:
      PadTo(&record, kNetworkCapabilitiesSpan);
      break;
    case 277:
      PadTo(&record, kNetworkStatusSpan);
      break;
    case 301: {
      PadTo(&record, kAdaptersNames);
      const uint32_t names = std::min(ReadU32(record, kHeaderSize), kAdapterSlots);
      PadTo(&record, kAdaptersNames + kAdapterSlot * names);
      break;
    }
    case 302:
      PadTo(&record, kModemStatusSpan);
      break;
    case 303:
      PadTo(&record, kModemStatisticsSpan);
      break;
    default:
      break;
  }
  return record;
}

}  // namespace record_fuzz
