// Crafted inputs for the fuzz target: a well-formed record of every event, records of codes without an
// event, and the same records refused (wParam 0), with throwing callbacks and with failing allocations.
// The records are written byte by byte at their documented offsets.
#ifndef LUMAPIJ_TESTS_FUZZ_SEED_CORPUS_H
#define LUMAPIJ_TESTS_FUZZ_SEED_CORPUS_H

#include <cstdint>
#include <string>
#include <vector>

namespace record_fuzz {

struct SeedInput {
  std::string name;  // usable as a file name: "262-connection-info"
  std::vector<uint8_t> bytes;
};

// A record of `code` with typical contents for its type.
std::vector<uint8_t> TypicalRecord(uint32_t code);

std::vector<SeedInput> SeedInputs();

}  // namespace record_fuzz

#endif  // LUMAPIJ_TESTS_FUZZ_SEED_CORPUS_H
