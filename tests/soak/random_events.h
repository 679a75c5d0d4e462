// Event records of random types with random payloads, each spanning its type's layout as the service
// promises, and the marker record that ends a batch of them.
#ifndef LUMAPIJ_TESTS_SOAK_RANDOM_EVENTS_H
#define LUMAPIJ_TESTS_SOAK_RANDOM_EVENTS_H

#include <cstdint>
#include <random>
#include <vector>

namespace soak {

// Param1 of the marker, an eMsg_NetworkInRange (279) that no random record carries.
constexpr int32_t kMarkerParam = 0x6D61726B;
constexpr uint32_t kMarkerCode = 279;

struct RandomEvent {
  std::vector<uint8_t> record;
  uintptr_t wparam;
  bool reachesJava;  // a type with an event, and a wParam the bridge accepts
};

class RandomEvents {
 public:
  explicit RandomEvents(uint32_t seed) : random_(seed) {}
  // Mostly types with an event, some without; now and then a refused wParam of 0; payloads of 0 to 600
  // random bytes.
  RandomEvent Next();

 private:
  std::mt19937 random_;
};

std::vector<uint8_t> MarkerRecord();

// The seed of a run: LUMAPIJ_SOAK_SEED when set, else a fixed one, so that a failure can be repeated.
uint32_t SoakSeed();
// A count from the environment variable `name`, else `fallback`.
int SoakCount(const char* name, int fallback);

}  // namespace soak

#endif  // LUMAPIJ_TESTS_SOAK_RANDOM_EVENTS_H
