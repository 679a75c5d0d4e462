// Driving the bridge as Java would: the library loaded by name, its natives taken by their JNI names and
// called with the fake virtual machine's JNIEnv, event records crafted as raw bytes and posted through
// the stand-in service, and the checks that every test ends with (every record handed back exactly once,
// no JNI violation, no reference left).
//
//   class MyTest : public bridge_test::BridgeTest {};
//   TEST_F(MyTest, Something) {
//     const fakejvm::Object api = NewApi();
//     ASSERT_EQ(0, Open(api));
//     const int id = bridge_test::PostEvent(bridge_test::RecordBytes(279).Param(1, 42));
//     ASSERT_TRUE(WaitForCalls("fire_eMsg_NetworkInRange", 1));
//     EXPECT_EQ(0, Close(api));
//   }  // TearDown closes what is still open and checks the ledger and the virtual machine
//
// Header-only, so that any test program can use it; it needs the targets fakejvm, lumapi and lumtrace,
// and the bridge library `lumapij` built into the program's folder.
#ifndef LUMAPIJ_TESTS_BRIDGE_HARNESS_H
#define LUMAPIJ_TESTS_BRIDGE_HARNESS_H

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fakejvm/fakejvm.h"
#include "lumapi_control.h"
#include "lumtrace_control.h"
#include "record_bytes.h"

namespace bridge_test {

constexpr char kApiClass[] = "com/Korvex/Airvane/API/eWirelessAPI";
constexpr char kNativePrefix[] = "Java_com_Korvex_Airvane_API_eWirelessAPI_";
constexpr unsigned kEventMessage = 9113;

// Waits that only bound a hang; no test asserts how long anything took.
constexpr std::chrono::milliseconds kGenerous{20000};
constexpr int kGenerousMs = 20000;

using SessionNative = jint(JNICALL*)(JNIEnv*, jobject);

// The bridge, loaded once per process from the program's folder and never unloaded (as a JVM keeps a
// library it loaded).
class BridgeLibrary {
 public:
  static BridgeLibrary& Get() {
    static BridgeLibrary library;
    return library;
  }
  HMODULE module() const { return module_; }

  // The export of native `method` of eWirelessAPI, null when there is none.
  template <typename Fn>
  Fn Native(const std::string& method) const {
    if (module_ == nullptr) return nullptr;
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(module_, (std::string(kNativePrefix) + method).c_str())));
  }

 private:
  BridgeLibrary() : module_(LoadLibraryA("lumapij.dll")) {}
  HMODULE module_;
};

// Posts the record to the event window through the stand-in: its id, or 0 when the post was refused
// (no window, or the window is gone).
inline int PostEvent(const RecordBytes& record, uintptr_t wparam = 1) {
  return lumapi_ctl_post_event(wparam, record.bytes().data(), record.bytes().size());
}

// The record's address as the bridge traces it: a 32-bit signed value.
inline int32_t TracedAddress(int recordId) {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(lumapi_ctl_record_address(recordId)));
}

// Waits until every posted record has been handed back, then checks that each came back exactly once,
// that nothing else was handed back and that no record's guard bytes were touched.
inline ::testing::AssertionResult EveryRecordHandedBackOnce(int timeoutMs = kGenerousMs) {
  const bool settled = lumapi_ctl_wait_all_freed(timeoutMs) != 0;
  lumapi_ledger ledger{};
  lumapi_ctl_ledger(&ledger);
  const int damaged = lumapi_ctl_damaged_records();
  if (settled && ledger.freed_once == ledger.posted && ledger.never_freed == 0 && ledger.freed_more == 0 &&
      ledger.unknown_frees == 0 && damaged == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "ledger: posted " << ledger.posted << ", freed once " << ledger.freed_once
                                       << ", never freed " << ledger.never_freed << ", freed more than once "
                                       << ledger.freed_more << ", unknown frees " << ledger.unknown_frees
                                       << ", damaged " << damaged << (settled ? "" : " (still outstanding)");
}

struct TraceLine {
  std::string component;
  std::string text;
  bool operator==(const TraceLine& other) const { return component == other.component && text == other.text; }
};
inline std::ostream& operator<<(std::ostream& os, const TraceLine& line) {
  return os << line.component << ": \"" << line.text << "\"";
}
inline TraceLine FailureLine(const std::string& text) { return {"LUMAPIJ", text}; }

inline std::vector<TraceLine> TraceLines() {
  std::vector<TraceLine> lines;
  for (int i = 0, count = lumtrace_ctl_line_count(); i < count; ++i) {
    char component[64] = {};
    char text[512] = {};
    if (lumtrace_ctl_get_line(i, component, sizeof component, text, sizeof text)) lines.push_back({component, text});
  }
  return lines;
}

// "API Message <wParam> - <address>.", the line traced for each event dispatched.
inline TraceLine MessageLine(uintptr_t wparam, int recordId) {
  return {"LUMAPIJ", "API Message " + std::to_string(static_cast<int32_t>(wparam)) + " - " +
                         std::to_string(TracedAddress(recordId)) + "."};
}

// The Win32 id of the thread that handed back record `recordId` (from the stand-in's call log), 0 if none.
inline DWORD ThreadThatHandedBack(int recordId) {
  const void* address = lumapi_ctl_record_address(recordId);
  for (int i = 0, count = lumapi_ctl_call_count(); i < count; ++i) {
    lumapi_call call{};
    if (lumapi_ctl_get_call(i, &call) && std::string(call.operation) == "eFreeEventMemory" &&
        call.value[0] == static_cast<int64_t>(reinterpret_cast<uintptr_t>(address))) {
      return call.thread_id;
    }
  }
  return 0;
}

// A fake virtual machine with the class eWirelessAPI whose fire_eMsg_NetworkInRange "(I)V" runs
// `onInRange` (when set), the natives eOpenApi, eCloseApi and closeOwnSession, and the checks made after every test.
class BridgeTest : public ::testing::Test {
 protected:
  using Callback = std::function<void(fakejvm::Env&, fakejvm::Object&, const fakejvm::Args&)>;

  void SetUp() override {
    ASSERT_NE(nullptr, BridgeLibrary::Get().module()) << "lumapij.dll did not load";
    openApi_ = BridgeLibrary::Get().Native<SessionNative>("eOpenApi");
    closeApi_ = BridgeLibrary::Get().Native<SessionNative>("eCloseApi");
    closeOwn_ = BridgeLibrary::Get().Native<SessionNative>("closeOwnSession");
    ASSERT_NE(nullptr, openApi_);
    ASSERT_NE(nullptr, closeApi_);
    ASSERT_NE(nullptr, closeOwn_);
    lumapi_ctl_reset();
    lumtrace_ctl_clear();
    lumtrace_ctl_set_level(0);
    vm.defineClass(kApiClass).method("fire_eMsg_NetworkInRange", "(I)V",
                                     [this](fakejvm::Env& env, fakejvm::Object& self, const fakejvm::Args& args) {
                                       if (onInRange) onInRange(env, self, args);
                                     });
  }

  void TearDown() override {
    // Whatever a test left open is closed, so that the next test starts from a closed bridge.
    if (openApi_ != nullptr && closeApi_ != nullptr) Close(vm.newObject(kApiClass));
    EXPECT_TRUE(WaitForEventThreadsToDetach()) << "an event thread is still attached";
    EXPECT_TRUE(EveryRecordHandedBackOnce());
    EXPECT_TRUE(fakejvm::NoViolations(vm));
    EXPECT_TRUE(fakejvm::NoLeakedReferences(vm));
    EXPECT_TRUE(fakejvm::NoPendingExceptions(vm));
    lumtrace_ctl_set_level(0);
    lumapi_ctl_reset();
  }

  fakejvm::Object NewApi() { return vm.newObject(kApiClass); }

  // eOpenApi and eCloseApi called on `api` from the calling thread, inside the frame of a native call;
  // the calling thread must be attached (the test's own thread, or a callback's).
  jint Open(const fakejvm::Object& api) {
    fakejvm::NativeCall call(vm);
    return openApi_(call.env(), call.ref(api));
  }
  jint Close(const fakejvm::Object& api) {
    fakejvm::NativeCall call(vm);
    return closeApi_(call.env(), call.ref(api));
  }
  // closeOwnSession, what close() calls: ends the session only when `api` opened it.
  jint CloseOwn(const fakejvm::Object& api) {
    fakejvm::NativeCall call(vm);
    return closeOwn_(call.env(), call.ref(api));
  }

  bool WaitForCalls(const std::string& method, size_t count) {
    return vm.waitFor([&] { return vm.callsTo(method).size() >= count; }, kGenerous);
  }
  // Only the test's own thread is attached: every event thread has detached (it deletes its global
  // reference just before).
  bool WaitForEventThreadsToDetach() {
    return vm.waitFor([&] { return vm.attachedThreadCount() == 1; }, kGenerous);
  }
  int ServiceCalls(const char* operation) { return lumapi_ctl_count_calls(operation); }

  fakejvm::Vm vm;
  Callback onInRange;
  SessionNative openApi_ = nullptr;
  SessionNative closeApi_ = nullptr;
  SessionNative closeOwn_ = nullptr;
};

}  // namespace bridge_test

#endif  // LUMAPIJ_TESTS_BRIDGE_HARNESS_H
