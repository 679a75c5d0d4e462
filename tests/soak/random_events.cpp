#include "random_events.h"

#include <cstdlib>
#include <string>

#include "event_shapes.h"
#include "record_layout.h"

namespace soak {

RandomEvent RandomEvents::Next() {
  const std::vector<record_fuzz::EventShape>& shapes = record_fuzz::EventShapes();
  const std::vector<uint32_t>& others = record_fuzz::CodesWithoutEvent();
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<size_t> length(0, 600);
  std::uniform_int_distribution<int> byte(0, 255);

  const bool withEvent = percent(random_) < 90;
  const uint32_t code = withEvent ? shapes[std::uniform_int_distribution<size_t>(0, shapes.size() - 1)(random_)].code
                                  : others[std::uniform_int_distribution<size_t>(0, others.size() - 1)(random_)];
  std::vector<uint8_t> bytes(record_fuzz::kHeaderSize + length(random_));
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(random_));
  record_fuzz::WriteU32(&bytes, record_fuzz::kType, code);
  if (code == kMarkerCode && static_cast<int32_t>(record_fuzz::ReadU32(bytes, record_fuzz::kParam1)) == kMarkerParam) {
    bytes[record_fuzz::kParam1] ^= 1;
  }
  // Names of adapters: mostly a count the array holds, now and then one it does not.
  if (code == 301) record_fuzz::WriteU32(&bytes, 24, static_cast<uint32_t>(percent(random_) % 13));

  RandomEvent event;
  event.record = record_fuzz::ConformingRecord(bytes);
  event.wparam = percent(random_) < 3 ? 0 : static_cast<uintptr_t>(std::uniform_int_distribution<uint32_t>(1)(random_));
  event.reachesJava = withEvent && event.wparam != 0;
  return event;
}

std::vector<uint8_t> MarkerRecord() {
  std::vector<uint8_t> bytes(record_fuzz::kHeaderSize, 0);
  record_fuzz::WriteU32(&bytes, record_fuzz::kType, kMarkerCode);
  record_fuzz::WriteU32(&bytes, record_fuzz::kParam1, static_cast<uint32_t>(kMarkerParam));
  return bytes;
}

uint32_t SoakSeed() {
  const char* text = std::getenv("LUMAPIJ_SOAK_SEED");
  return text != nullptr && *text != '\0' ? static_cast<uint32_t>(std::strtoul(text, nullptr, 0)) : 20261222u;
}

int SoakCount(const char* name, int fallback) {
  const char* text = std::getenv(name);
  const int value = text != nullptr ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

}  // namespace soak
