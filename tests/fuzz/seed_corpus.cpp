#include "seed_corpus.h"

#include "event_shapes.h"
#include "fuzz_input.h"
#include "record_layout.h"

namespace record_fuzz {

namespace {

void PutText(std::vector<uint8_t>* record, size_t offset, const std::u16string& text) {
  if (record->size() < offset + 2 * (text.size() + 1)) record->resize(offset + 2 * (text.size() + 1), 0);
  for (size_t i = 0; i < text.size(); ++i) {
    (*record)[offset + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
    (*record)[offset + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
}

void PutBytes(std::vector<uint8_t>* record, size_t offset, const std::vector<uint8_t>& bytes) {
  if (record->size() < offset + bytes.size()) record->resize(offset + bytes.size(), 0);
  for (size_t i = 0; i < bytes.size(); ++i) (*record)[offset + i] = bytes[i];
}

std::vector<uint8_t> Ramp(size_t count, uint8_t first) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

}  // namespace

std::vector<uint8_t> TypicalRecord(uint32_t code) {
  std::vector<uint8_t> record(kHeaderSize, 0);
  WriteU32(&record, kType, code);
  for (uint32_t param = 1; param <= 4; ++param) WriteU32(&record, kParam1 + 4 * (param - 1), param * 11);
  switch (code) {
    case 257:
      WriteU32(&record, kTextLength, 3);
      PutText(&record, 24, u"abc");
      break;
    case 272:
    case 275:
    case 276:
    case 283:
      PutText(&record, 24, u"caf\u00e9 \U0001F600");
      break;
    case 262:
      WriteU32(&record, 24, 7);
      PutBytes(&record, 28, {0xC0, 0xA8, 0x01, 0x0A});
      PutBytes(&record, 32, {0x0A, 0x00, 0x00, 0x01});
      for (uint32_t i = 0; i < 5; ++i) WriteU32(&record, 36 + 4 * i, i % 2 == 0 ? 1 : 256);
      PutText(&record, 56, u"connection");
      break;
    case 274:
      for (uint32_t i = 0; i < 3; ++i) WriteU32(&record, 24 + 4 * i, 100 + i);
      break;
    case 277:
      for (uint32_t i = 0; i < 4; ++i) WriteU32(&record, 24 + 4 * i, i % 2);
      break;
    case 301:
      WriteU32(&record, 24, 2);
      WriteU32(&record, 28, 5);
      PutText(&record, 32, u"first adapter");
      PutText(&record, 32 + 256, u"second adapter");
      record.resize(32 + 2 * 256, 0);
      break;
    case 302:
      PutBytes(&record, 24, Ramp(16, 0xF0));
      PutBytes(&record, 40, Ramp(128, 0));
      break;
    case 303:
      PutBytes(&record, 24, Ramp(22, 0xE0));
      PutBytes(&record, 46, Ramp(128, 0x80));
      break;
    default:
      break;
  }
  return ConformingRecord(record);
}

std::vector<SeedInput> SeedInputs() {
  std::vector<SeedInput> seeds;
  const uint8_t kThrow = 1;
  for (const EventShape& shape : EventShapes()) {
    const std::string code = std::to_string(shape.code);
    const std::vector<uint8_t> record = TypicalRecord(shape.code);
    seeds.push_back({code, EncodeInput(record)});
    seeds.push_back({code + "-refused", EncodeInput(record, 0)});
    seeds.push_back({code + "-throwing", EncodeInput(record, 0x80000000u, kThrow)});
    // Each kind of allocation failing at the first and at the second attempt.
    for (uint8_t kind = 1; kind <= 6; ++kind) {
      for (uint8_t before = 0; before <= 1; ++before) {
        const uint8_t flags = static_cast<uint8_t>(kind << 1 | before << 4);
        seeds.push_back({code + "-alloc" + std::to_string(kind) + "-" + std::to_string(before),
                         EncodeInput(record, 1, flags)});
      }
    }
  }
  for (uint32_t code : CodesWithoutEvent()) {
    seeds.push_back({"none-" + std::to_string(code), EncodeInput(TypicalRecord(code))});
  }
  return seeds;
}

}  // namespace record_fuzz
