// The fixture of the request natives' tests: the bridge loaded as Java loads it, the Java classes that the
// natives meet (eInterfaceHandle, the statistics class, and java/util/Vector, which the fake virtual
// machine has built in), and the checks of bridge_test::BridgeTest after every test.
#ifndef LUMAPIJ_TESTS_NATIVES_NATIVES_FIXTURE_H
#define LUMAPIJ_TESTS_NATIVES_NATIVES_FIXTURE_H

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bridge_harness.h"
#include "fakejvm/fakejvm.h"
#include "lumapi_control.h"
#include "native_calls.h"

namespace natives_test {

constexpr char kHandleClass[] = "com/Korvex/Airvane/API/eInterfaceHandle";
constexpr char kStatisticsClass[] = "com/Korvex/Airvane/API/eStatistics";
constexpr char kVectorClass[] = "java/util/Vector";

// The statuses every forwarding table runs through: success, "names buffer too small", a plain failure
// and the extremes of an int.
inline const std::vector<int>& TableStatuses() {
  static const std::vector<int> statuses = {0, 35, -1, INT_MIN, INT_MAX};
  return statuses;
}

inline std::string StatusName(int status) {
  if (status == INT_MIN) return "IntMin";
  if (status == INT_MAX) return "IntMax";
  return status < 0 ? "Minus" + std::to_string(-status) : std::to_string(status);
}

// The six setters of the statistics class, in the order of the service's record.
inline const std::vector<std::string>& StatisticsSetters() {
  static const std::vector<std::string> setters = {"setBytes_sent", "setBytes_received", "setPkts_sent",
                                                   "setPkts_received", "setReserved1", "setConnectTime"};
  return setters;
}

class NativesTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    if (HasFatalFailure()) return;
    vm.defineClass(kHandleClass)
        .constructor("(I)V", fakejvm::storeArgs({"handle"}))
        .method("getInterfaceHandle", "()I", fakejvm::getter("handle"))
        .method("setInterfaceHandle", "(I)V", fakejvm::setter("handle"));
    fakejvm::ClassBuilder statistics = vm.defineClass(kStatisticsClass);
    for (const std::string& setter : StatisticsSetters()) statistics.method(setter, "(I)V", fakejvm::setter(setter));
    api = NewApi();
  }

  fakejvm::Object Handle(jint value) { return vm.newObject(kHandleClass, "(I)V", {value}); }
  fakejvm::Object String(const std::u16string& units) { return vm.newString(units); }
  fakejvm::Object NewVector() { return vm.newObject(kVectorClass); }
  fakejvm::Object NewStatistics() { return vm.newObject(kStatisticsClass); }

  jint Call(const std::string& method, const std::vector<JavaArg>& args = {}) {
    return CallNative(vm, method, api, args);
  }

  // The class of the exception pending on this thread, taken so that the test ends clean; "" for none.
  std::string TakePendingClass() {
    const fakejvm::Object pending = vm.takePendingException();
    return pending.isNull() ? std::string() : pending.className();
  }

  // The Java calls made of `method` on `self`, oldest first.
  std::vector<fakejvm::CallRecord> CallsOn(const fakejvm::Object& self, const std::string& method) {
    std::vector<fakejvm::CallRecord> calls;
    for (const fakejvm::CallRecord& call : vm.callsTo(method)) {
      if (call.self == self) calls.push_back(call);
    }
    return calls;
  }

  fakejvm::Object api;
};

}  // namespace natives_test

#endif  // LUMAPIJ_TESTS_NATIVES_NATIVES_FIXTURE_H
