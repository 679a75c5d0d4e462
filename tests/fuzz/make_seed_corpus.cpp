// Writes the crafted seed inputs of the fuzz target into a folder, one file per input.
#include <cstdio>
#include <fstream>
#include <string>

#include "seed_corpus.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  int written = 0;
  for (const record_fuzz::SeedInput& seed : record_fuzz::SeedInputs()) {
    std::ofstream file(std::string(argv[1]) + "/" + seed.name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
    if (!file) {
      std::fprintf(stderr, "cannot write %s/%s\n", argv[1], seed.name.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("%d seed inputs written to %s\n", written, argv[1]);
  return 0;
}
