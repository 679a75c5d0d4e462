// libFuzzer entry: every input is one event message through DispatchEvent on a live session (see
// fuzz_input.h for what the bytes mean). A failed check aborts, so that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dispatch_harness.h"

namespace {

record_fuzz::DispatchHarness* harness = nullptr;

void CloseSession() {
  delete harness;
  harness = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  harness = new record_fuzz::DispatchHarness();
  if (!harness->openFailure().empty()) {
    std::fprintf(stderr, "dispatch_fuzzer: %s\n", harness->openFailure().c_str());
    std::abort();
  }
  std::atexit(CloseSession);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = harness->Run(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "dispatch_fuzzer: check failed:\n%s", failure.c_str());
    std::abort();
  }
  return 0;
}
