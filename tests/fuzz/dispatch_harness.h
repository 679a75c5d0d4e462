// One session of the bridge, opened on the fake virtual machine, through which single event messages
// are sent to DispatchEvent on the session's event thread, each checked on its own: the record handed
// back exactly once, no JNI misuse, no local reference or frame left behind, no exception left pending.
//
// The record of each input lies in a block of exactly its own size, posted as the message's lParam, so
// that a read past its end is caught by AddressSanitizer. The service hands back records that it does not
// know as "unknown frees" in its ledger, which is how the block's one hand-back is counted. A record the
// service posts itself, behind it, marks the end of its dispatch: the event thread takes messages in
// order.
#ifndef LUMAPIJ_TESTS_FUZZ_DISPATCH_HARNESS_H
#define LUMAPIJ_TESTS_FUZZ_DISPATCH_HARNESS_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fakejvm/fakejvm.h"
#include "fuzz_input.h"

namespace record_fuzz {

class DispatchHarness {
 public:
  // Makes the virtual machine (the calling thread becomes its main thread), defines the Java classes
  // and opens the session. The calling thread must be the one that calls Run.
  DispatchHarness();
  // Closes the session and waits for its event thread to detach.
  ~DispatchHarness();
  DispatchHarness(const DispatchHarness&) = delete;
  DispatchHarness& operator=(const DispatchHarness&) = delete;

  // Empty when the session opened, else why not.
  const std::string& openFailure() const { return openFailure_; }

  // Dispatches one input (fuzz_input.h); empty when every check held, else what failed.
  std::string Run(const uint8_t* data, size_t size);
  std::string Run(const FuzzInput& input);

  // Callbacks that reached Java so far.
  uint64_t callbacks() const { return callbacks_.load(); }

 private:
  std::string CheckEventThread();

  std::unique_ptr<fakejvm::Vm> vm_;
  fakejvm::Object api_;
  std::string openFailure_;
  std::atomic<bool> throwFromCallbacks_{false};
  std::atomic<uint64_t> callbacks_{0};
  size_t baselineLocals_ = 0;
  bool open_ = false;
};

}  // namespace record_fuzz

#endif  // LUMAPIJ_TESTS_FUZZ_DISPATCH_HARNESS_H
