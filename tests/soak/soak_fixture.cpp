#include "soak_fixture.h"

#include <random>

#include "record_layout.h"

namespace soak {

namespace {

using HandleNative = jint(JNICALL*)(JNIEnv*, jobject, jobject);
using BatteryNative = jint(JNICALL*)(JNIEnv*, jobject, jobject, jint);
using LogonNative = jint(JNICALL*)(JNIEnv*, jobject, jstring, jstring, jstring, jstring);
using OpenInterfaceNative = jint(JNICALL*)(JNIEnv*, jobject, jstring, jstring, jobject);
using StatisticsNative = jint(JNICALL*)(JNIEnv*, jobject, jobject, jobject);

template <typename Fn>
Fn NativeOf(const char* method) {
  return bridge_test::BridgeLibrary::Get().Native<Fn>(method);
}

}  // namespace

void SoakTest::SetUp() {
  BridgeTest::SetUp();
  if (HasFatalFailure()) return;
  vm.setCallLogging(false);  // a long run would only grow the log
  record_fuzz::DefineValueClasses(vm);
  record_fuzz::DefineCallbacks(
      vm, kSoakApiClass, bridge_test::kApiClass,
      [this](const record_fuzz::EventShape& shape, fakejvm::Env& env, fakejvm::Object& self,
             const fakejvm::Args& args) {
        if (shape.code == kMarkerCode && args[0].asInt() == kMarkerParam) {
          std::lock_guard<std::mutex> lock(markerMutex_);
          ++markers_;
          markerSeen_.notify_all();
          return;
        }
        callbacks.fetch_add(1);
        if (onCallback) onCallback(shape, env, self, args);
      });
  vm.defineClass(kHandleClass)
      .constructor("(I)V", fakejvm::storeArgs({"handle"}))
      .method("getInterfaceHandle", "()I", fakejvm::getter("handle"))
      .method("setInterfaceHandle", "(I)V", fakejvm::setter("handle"));
  fakejvm::ClassBuilder statistics = vm.defineClass(kStatisticsClass);
  for (const char* setter : {"setBytes_sent", "setBytes_received", "setPkts_sent", "setPkts_received", "setReserved1",
                             "setConnectTime"}) {
    statistics.method(setter, "(I)V", fakejvm::setter(setter));
  }
}

int SoakTest::Post(const RandomEvent& event) {
  return lumapi_ctl_post_event(event.wparam, event.record.data(), event.record.size());
}

::testing::AssertionResult SoakTest::PostMarkerAndWait() {
  uint64_t wanted;
  {
    std::lock_guard<std::mutex> lock(markerMutex_);
    wanted = markers_ + 1;
  }
  const std::vector<uint8_t> marker = MarkerRecord();
  if (lumapi_ctl_post_event(1, marker.data(), marker.size()) == 0) {
    return ::testing::AssertionFailure() << "the marker could not be posted";
  }
  std::unique_lock<std::mutex> lock(markerMutex_);
  if (!markerSeen_.wait_for(lock, bridge_test::kGenerous, [&] { return markers_ >= wanted; })) {
    return ::testing::AssertionFailure() << "the marker never reached Java";
  }
  return ::testing::AssertionSuccess();
}

size_t SoakTest::EventThreadLocals() const {
  for (const fakejvm::ThreadInfo& thread : vm.threads()) {
    if (thread.number != 1 && thread.attached && thread.name.find("caller") == std::string::npos) {
      return thread.liveLocalRefs;
    }
  }
  return 0;
}

NativeCallers::NativeCallers(fakejvm::Vm& vm, fakejvm::Object api, int threads, uint32_t seed)
    : vm_(vm), api_(std::move(api)), calls_(static_cast<size_t>(threads)) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i, seed] { Run(i, seed + static_cast<uint32_t>(i)); });
}

NativeCallers::~NativeCallers() { Stop(); }

void NativeCallers::Stop() {
  stop_ = true;
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

uint64_t NativeCallers::FewestCalls() const {
  uint64_t fewest = UINT64_MAX;
  for (const std::atomic<uint64_t>& calls : calls_) fewest = std::min(fewest, calls.load());
  return calls_.empty() ? 0 : fewest;
}

std::vector<std::string> NativeCallers::Failures() {
  std::lock_guard<std::mutex> lock(failuresMutex_);
  return failures_;
}

void NativeCallers::Run(int index, uint32_t seed) {
  fakejvm::AttachedThread attached(vm_, "caller " + std::to_string(index));
  const auto signalQuality = NativeOf<HandleNative>("eGetSignalQuality");
  const auto batteryMode = NativeOf<BatteryNative>("eSetBatteryMode");
  const auto logon = NativeOf<LogonNative>("eLogon");
  const auto openInterface = NativeOf<OpenInterfaceNative>("eOpenInterface");
  const auto allHandles = NativeOf<HandleNative>("eGetAllInterfaceHandles");
  const auto statisticsOf = NativeOf<StatisticsNative>("eGetStatistics");
  if (!signalQuality || !batteryMode || !logon || !openInterface || !allHandles || !statisticsOf) {
    std::lock_guard<std::mutex> lock(failuresMutex_);
    failures_.push_back("a native is not exported");
    return;
  }
  std::mt19937 random(seed);
  const fakejvm::Object handle = vm_.newObject(kHandleClass, "(I)V", {jint{7}});
  const fakejvm::Object statistics = vm_.newObject(kStatisticsClass);
  fakejvm::Object vector = vm_.newObject("java/util/Vector");
  uint64_t made = 0;
  while (!stop_.load()) {
    {
      fakejvm::NativeCall call(vm_);
      const jobject api = call.ref(api_);
      switch (random() % 6) {
        case 0: signalQuality(call.env(), api, call.ref(handle)); break;
        case 1: batteryMode(call.env(), api, call.ref(handle), static_cast<jint>(random())); break;
        case 2:
          logon(call.env(), api, call.string(u"user"), call.string(u""), call.string(u"p\u00e4ss"),
                call.string(u"domain"));
          break;
        case 3: openInterface(call.env(), api, call.string(u"modem"), call.string(u""), call.ref(handle)); break;
        case 4: allHandles(call.env(), api, call.ref(vector)); break;
        default: statisticsOf(call.env(), api, call.ref(handle), call.ref(statistics)); break;
      }
    }
    const fakejvm::Object pending = vm_.takePendingException();
    if (!pending.isNull()) {
      std::lock_guard<std::mutex> lock(failuresMutex_);
      failures_.push_back("a native left " + pending.describe() + " pending");
    }
    if (++made % 64 == 0) vector = vm_.newObject("java/util/Vector");  // it would only grow
    calls_[static_cast<size_t>(index)].store(made);
  }
}

}  // namespace soak
