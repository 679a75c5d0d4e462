// libFuzzer entry: every input is a byte stream read as one side of the service host's channel reads
// it (channel_streams.h). A failed check aborts, so that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "channel_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = channel_fuzz::ReadFuzzInput(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "channel_fuzzer: check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
