// The fixture of the soak and race tests: the bridge as Java uses it (bridge_harness.h), with a Java
// class whose every callback is counted, the classes the natives need, and Java threads that keep
// calling natives while events are delivered.
#ifndef LUMAPIJ_TESTS_SOAK_SOAK_FIXTURE_H
#define LUMAPIJ_TESTS_SOAK_SOAK_FIXTURE_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge_harness.h"
#include "event_shapes.h"
#include "random_events.h"

namespace soak {

constexpr char kSoakApiClass[] = "com/Korvex/Airvane/API/soak/SoakApi";
constexpr char kHandleClass[] = "com/Korvex/Airvane/API/eInterfaceHandle";
constexpr char kStatisticsClass[] = "com/Korvex/Airvane/API/soak/Statistics";

class SoakTest : public bridge_test::BridgeTest {
 protected:
  using Callback =
      std::function<void(const record_fuzz::EventShape&, fakejvm::Env&, fakejvm::Object&, const fakejvm::Args&)>;

  void SetUp() override;

  // An eWirelessAPI of a subclass that has every callback.
  fakejvm::Object NewSoakApi() { return vm.newObject(kSoakApiClass); }

  // Posts an event; the record's id, or 0 when the service had no window to post it to.
  static int Post(const RandomEvent& event);
  // Posts the marker and waits until it, and so every event posted before it, has been dispatched.
  ::testing::AssertionResult PostMarkerAndWait();

  // The event thread's live local references (0 when there is none attached).
  size_t EventThreadLocals() const;

  // Callbacks of events other than markers, counted on the event thread; `onCallback` runs after.
  std::atomic<uint64_t> callbacks{0};
  Callback onCallback;

 private:
  std::mutex markerMutex_;
  std::condition_variable markerSeen_;
  uint64_t markers_ = 0;
};

// Java threads, attached to the virtual machine, that call a random mix of natives (handle, string,
// enumeration and statistics natives) until stopped, each checking that no exception is left pending.
class NativeCallers {
 public:
  NativeCallers(fakejvm::Vm& vm, fakejvm::Object api, int threads, uint32_t seed);
  ~NativeCallers();  // stops them
  void Stop();
  // Calls made by the thread that made the fewest.
  uint64_t FewestCalls() const;
  // What went wrong on any of them (empty when nothing).
  std::vector<std::string> Failures();

 private:
  void Run(int index, uint32_t seed);

  fakejvm::Vm& vm_;
  fakejvm::Object api_;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
  std::vector<std::atomic<uint64_t>> calls_;
  std::mutex failuresMutex_;
  std::vector<std::string> failures_;
};

}  // namespace soak

#endif  // LUMAPIJ_TESTS_SOAK_SOAK_FIXTURE_H
