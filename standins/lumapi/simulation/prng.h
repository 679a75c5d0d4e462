// The simulation's own pseudo-random numbers (SplitMix64): the same seed gives the same sequence on every
// platform and compiler, which rand() and the standard distributions do not promise.
#ifndef LUMAPI_SIMULATION_PRNG_H
#define LUMAPI_SIMULATION_PRNG_H

#include <stdint.h>

namespace lumapi_sim {

class Prng {
 public:
  explicit Prng(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  uint64_t state_;
};

// One draw, read in several ways; the model takes a fixed number of draws per step whatever it uses, so
// that what happens in one step never shifts the numbers of the next.
class Draw {
 public:
  explicit Draw(uint64_t bits) : bits_(bits) {}
  // Uniform in [0, bound), from the high 32 bits.
  uint32_t Below(uint32_t bound) const {
    return static_cast<uint32_t>(((bits_ >> 32) * static_cast<uint64_t>(bound)) >> 32);
  }
  // Uniform in [low, high].
  int Between(int low, int high) const {
    return low + static_cast<int>(Below(static_cast<uint32_t>(high - low + 1)));
  }
  // True with the probability perMille / 1000, from the low bits (independent of Below's).
  bool Chance(uint32_t perMille) const { return static_cast<uint32_t>(bits_ & 0xFFFFFFFFu) % 1000u < perMille; }
  // The i-th of several further draws made from this one.
  Draw Part(uint64_t i) const { return Draw(Prng(bits_ ^ (i * 0xD1B54A32D192ED03ull)).Next()); }

 private:
  uint64_t bits_;
};

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_PRNG_H
