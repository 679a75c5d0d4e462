#include "dispatch_harness.h"

#include <windows.h>

#include <chrono>
#include <sstream>
#include <vector>

#include "event_shapes.h"
#include "lumapi_control.h"
#include "record_layout.h"

extern "C" {
JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eOpenApi(JNIEnv* env, jobject self);
JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eCloseApi(JNIEnv* env, jobject self);
}

namespace record_fuzz {

namespace {

constexpr unsigned kEventMessage = 9113;
// Waits that only bound a hang.
constexpr int kGenerousMs = 20000;
constexpr std::chrono::milliseconds kGenerous{kGenerousMs};
// A type without an event: it reaches no Java code, so nothing of the input can change its course.
constexpr uint32_t kMarkerType = 263;

fakejvm::Alloc AllocationKind(int code) {
  static const fakejvm::Alloc kinds[] = {fakejvm::Alloc::Object,      fakejvm::Alloc::String,
                                         fakejvm::Alloc::ObjectArray, fakejvm::Alloc::ByteArray,
                                         fakejvm::Alloc::StringChars, fakejvm::Alloc::LocalFrame,
                                         fakejvm::Alloc::GlobalRef};
  return kinds[code - 1];
}

const fakejvm::ThreadInfo* EventThread(const std::vector<fakejvm::ThreadInfo>& threads) {
  for (const fakejvm::ThreadInfo& thread : threads) {
    if (thread.number != 1 && thread.attached) return &thread;
  }
  return nullptr;
}

}  // namespace

DispatchHarness::DispatchHarness() : vm_(new fakejvm::Vm()) {
  vm_->setCallLogging(false);
  DefineApiClasses(*vm_, [this](const EventShape&, fakejvm::Env& env, fakejvm::Object&, const fakejvm::Args&) {
    callbacks_.fetch_add(1);
    if (throwFromCallbacks_.load()) env.throwNew("java/lang/IllegalStateException", "thrown by a listener");
  });
  api_ = vm_->newObject(kApiClass);
  lumapi_ctl_reset();
  jint status;
  {
    fakejvm::NativeCall call(*vm_);
    status = Java_com_Korvex_Airvane_API_eWirelessAPI_eOpenApi(call.env(), call.ref(api_));
  }
  if (status != 0) {
    openFailure_ = "eOpenApi returned " + std::to_string(status);
    return;
  }
  if (lumapi_ctl_event_window() == nullptr) {
    openFailure_ = "the service was given no event window";
    return;
  }
  const std::vector<fakejvm::ThreadInfo> threads = vm_->threads();
  const fakejvm::ThreadInfo* eventThread = EventThread(threads);
  if (eventThread == nullptr) {
    openFailure_ = "no event thread is attached";
    return;
  }
  baselineLocals_ = eventThread->liveLocalRefs;
  open_ = true;
}

DispatchHarness::~DispatchHarness() {
  {
    fakejvm::NativeCall call(*vm_);
    Java_com_Korvex_Airvane_API_eWirelessAPI_eCloseApi(call.env(), call.ref(api_));
  }
  vm_->waitFor([this] { return vm_->attachedThreadCount() == 1; }, kGenerous);
  lumapi_ctl_reset();
}

std::string DispatchHarness::Run(const uint8_t* data, size_t size) { return Run(DecodeInput(data, size)); }

std::string DispatchHarness::Run(const FuzzInput& input) {
  if (!open_) return "the session is not open: " + openFailure_;
  lumapi_ctl_reset();
  throwFromCallbacks_.store(input.callbacksThrow);
  if (input.failingAllocation != 0) {
    vm_->failAllocations(AllocationKind(input.failingAllocation), 1, input.allocationsBeforeFailure);
  }

  // Exactly the record's bytes, so that the first byte behind them is outside the block.
  const size_t size = input.record.size();
  std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
  std::copy(input.record.begin(), input.record.end(), block.get());
  if (lumapi_ctl_post_message(kEventMessage, input.wparam, reinterpret_cast<intptr_t>(block.get())) == 0) {
    return "the event message could not be posted";
  }
  std::vector<uint8_t> marker(kHeaderSize, 0);
  WriteU32(&marker, kType, kMarkerType);
  if (lumapi_ctl_post_event(1, marker.data(), marker.size()) == 0) return "the marker could not be posted";
  if (lumapi_ctl_wait_all_freed(kGenerousMs) == 0) {
    block.release();  // the dispatch may still be using it
    return "the dispatch did not end: the marker behind it was never handed back";
  }

  std::ostringstream failure;
  if (input.failingAllocation != 0) {
    vm_->failAllocations(AllocationKind(input.failingAllocation), 0, 0);
  }
  throwFromCallbacks_.store(false);
  lumapi_ledger ledger{};
  lumapi_ctl_ledger(&ledger);
  // The marker is the one posted record; the block is the one record the service does not know.
  if (ledger.posted != 1 || ledger.freed_once != 1 || ledger.freed_more != 0 || ledger.unknown_frees != 1) {
    failure << "record not handed back exactly once: unknown frees " << ledger.unknown_frees
            << " (the input's record), marker freed once " << ledger.freed_once << ", freed more "
            << ledger.freed_more << "\n";
  }
  if (lumapi_ctl_damaged_records() != 0) failure << "a record's guard bytes were overwritten\n";
  for (const std::string& violation : vm_->takeViolations()) failure << "JNI violation: " << violation << "\n";
  failure << CheckEventThread();
  lumapi_ctl_reset();
  return failure.str();
}

std::string DispatchHarness::CheckEventThread() {
  // The marker is handed back before its dispatch clears exceptions and pops its frame: wait for the
  // thread to settle. One that never does is reported once the wait gives up.
  vm_->waitFor(
      [this] {
        const std::vector<fakejvm::ThreadInfo> threads = vm_->threads();
        const fakejvm::ThreadInfo* eventThread = EventThread(threads);
        return eventThread == nullptr ||
               (eventThread->pushedFrames == 0 && eventThread->liveLocalRefs == baselineLocals_ &&
                eventThread->pendingException.isNull());
      },
      kGenerous);
  const std::vector<fakejvm::ThreadInfo> threads = vm_->threads();
  const fakejvm::ThreadInfo* eventThread = EventThread(threads);
  if (eventThread == nullptr) return "the event thread is no longer attached\n";
  std::ostringstream failure;
  if (eventThread->liveLocalRefs != baselineLocals_) {
    failure << "the event thread holds " << eventThread->liveLocalRefs << " local references, "
            << baselineLocals_ << " before\n";
  }
  if (eventThread->pushedFrames != 0) failure << eventThread->pushedFrames << " local frames left pushed\n";
  if (!eventThread->pendingException.isNull()) {
    failure << "exception left pending: " << eventThread->pendingException.describe() << "\n";
  }
  if (vm_->liveGlobalRefs() != 1) failure << vm_->liveGlobalRefs() << " global references (1 expected)\n";
  if (vm_->outstandingPins() != 0) failure << vm_->outstandingPins() << " string or array pins outstanding\n";
  return failure.str();
}

}  // namespace record_fuzz
