// lumapijhost, the natives of the Java class ServiceHost, loaded by full path from beside the proxy as a
// JVM loads it, driven through the fake virtual machine: nativeStart registers the proxy's ended callback
// and gives the proxy the service library's folder; each host that ends then calls ServiceHost.ended
// once, on the proxy's thread attached for that call (and detached again), with the host's exit code and
// the reason; nativeProcessId is the running host's process.
#include <windows.h>

#include <memory>
#include <string>

#include "fakejvm/fakejvm.h"
#include "process_kill.h"
#include "service_host_fixture.h"

namespace {

using namespace servicehost_test;

constexpr char kServiceHostClass[] = "com/Korvex/Airvane/API/ServiceHost";
constexpr char kEnded[] = "ended";
using OnLoad = jint(JNICALL*)(JavaVM*, void*);
using Start = void(JNICALL*)(JNIEnv*, jclass, jstring);
using ProcessId = jlong(JNICALL*)(JNIEnv*, jclass);

HMODULE Helper() {
  static HMODULE module =
      LoadLibraryA(servicehost::JoinPath(servicehost::ProgramFolder(), LUMAPIJ_TEST_HELPER_FILE).c_str());
  return module;
}

template <typename F>
F Export(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Helper(), name)));
}

std::u16string Units(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class JavaHelper : public ServiceHostTest {
 protected:
  // One virtual machine for the program, as the helper keeps its JavaVM and class for the process.
  static void SetUpTestSuite() {
    vm = new fakejvm::Vm;
    vm->defineClass(kServiceHostClass).staticMethod(kEnded, "(I[B)V", [](fakejvm::Env&, fakejvm::Object&,
                                                                          const fakejvm::Args&) {});
    const OnLoad onLoad = Export<OnLoad>("JNI_OnLoad");
    if (onLoad != nullptr) onLoad(vm->javaVm(), nullptr);
  }
  static void TearDownTestSuite() {
    lumapihost_set_ended_callback(nullptr, nullptr);
    vm->waitFor([] { return vm->attachedThreadCount() == 1; }, std::chrono::milliseconds(kGenerousMs));
    delete vm;
    vm = nullptr;
  }

  void SetUp() override {
    ServiceHostTest::SetUp();
    ASSERT_NE(nullptr, Helper()) << LUMAPIJ_TEST_HELPER_FILE << " did not load";
    ASSERT_NE(nullptr, Export<OnLoad>("JNI_OnLoad"));
    vm->clearCalls();
  }
  void TearDown() override {
    EXPECT_TRUE(vm->waitFor([] { return vm->attachedThreadCount() == 1; }, std::chrono::milliseconds(kGenerousMs)))
        << "the proxy's thread is still attached";
    EXPECT_TRUE(fakejvm::NoViolations(*vm));
    EXPECT_TRUE(fakejvm::NoPendingExceptions(*vm));
    EXPECT_EQ(0u, vm->liveLocalRefs());
    EXPECT_EQ(1u, vm->liveGlobalRefs()) << "the helper keeps the class ServiceHost, and nothing else";
    ServiceHostTest::TearDown();
  }

  // ServiceHost.nativeStart(folder), as the class calls it before lumapij loads.
  void StartHelper(const std::string& serviceFolder) {
    const Start start = Export<Start>("Java_com_Korvex_Airvane_API_ServiceHost_nativeStart");
    ASSERT_NE(nullptr, start);
    fakejvm::NativeCall call(*vm);
    start(call.env(), call.ref<jclass>(vm->classObject(kServiceHostClass)), call.string(Units(serviceFolder)));
  }
  jlong HelperProcessId() {
    const ProcessId processId = Export<ProcessId>("Java_com_Korvex_Airvane_API_ServiceHost_nativeProcessId");
    if (processId == nullptr) return -1;
    fakejvm::NativeCall call(*vm);
    return processId(call.env(), call.ref<jclass>(vm->classObject(kServiceHostClass)));
  }
  bool WaitForEnded(size_t count) {
    return vm->waitFor([&] { return vm->callsTo(kEnded).size() >= count; }, std::chrono::milliseconds(kGenerousMs));
  }
  // The call's exit code and reason, and that it ran on a thread of its own, not Java's main thread.
  void ExpectEnded(const fakejvm::CallRecord& call, int exitCode, const std::string& reason) {
    EXPECT_EQ(kServiceHostClass, call.className);
    ASSERT_EQ(2u, call.args.size());
    EXPECT_EQ(fakejvm::Value(exitCode), call.args[0]);
    const std::vector<jbyte> bytes = call.args[1].asObject().bytes();
    EXPECT_EQ(reason, std::string(bytes.begin(), bytes.end()));
    EXPECT_NE(std::this_thread::get_id(), call.thread);
  }

  static fakejvm::Vm* vm;
};

fakejvm::Vm* JavaHelper::vm = nullptr;

TEST_F(JavaHelper, EachHostsEndCallsEndedOnceWithItsExitCodeOnAThreadAttachedForTheCall) {
  StartHelper(StandinFolder());
  const unsigned long first = lumapihost_process_id();
  ASSERT_NE(0ul, first);
  EXPECT_EQ(static_cast<jlong>(first), HelperProcessId());

  ASSERT_TRUE(KillProcess(first));
  ASSERT_TRUE(WaitForEnded(1));
  ExpectEnded(vm->callsTo(kEnded).at(0), KilledExitCode(), EndReason());
  EXPECT_EQ(0, HelperProcessId()) << "no host runs";
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eCloseApi());

  // The next host comes from the folder that nativeStart gave; its end is told once more, once.
  ASSERT_TRUE(remote_standin::Reset()) << EndReason();
  const unsigned long second = lumapihost_process_id();
  EXPECT_NE(first, second);
  EXPECT_EQ(static_cast<jlong>(second), HelperProcessId());
  ASSERT_TRUE(KillProcess(second));
  ASSERT_TRUE(WaitForEnded(2));
  ExpectEnded(vm->callsTo(kEnded).at(1), KilledExitCode(), EndReason());
  ASSERT_TRUE(vm->waitFor([] { return vm->attachedThreadCount() == 1; }, std::chrono::milliseconds(kGenerousMs)));
  EXPECT_EQ(2u, vm->callsTo(kEnded).size()) << "each end is told once";
  // The proxy's threads were attached for the calls by name and left no local reference behind.
  size_t helperThreads = 0;
  for (const fakejvm::ThreadInfo& thread : vm->threads()) {
    if (thread.name != "lumapij-service-host") continue;
    ++helperThreads;
    EXPECT_FALSE(thread.attached);
    EXPECT_EQ(0u, thread.localRefsAtDetach);
  }
  EXPECT_EQ(2u, helperThreads);
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eCloseApi());
}

TEST_F(JavaHelper, AHostThatFindsNoServiceLibraryInTheFolderGivenIsToldWithTheFolder) {
  const std::string missing = servicehost::JoinPath(StandinFolder(), "no-such-folder");
  StartHelper(missing);
  ASSERT_TRUE(KillProcess(lumapihost_process_id()));  // the running host came from the fixture's folder
  ASSERT_TRUE(WaitForEnded(1));
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eCloseApi());
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_LIBRARY_NOT_FOUND, eGetSignalQuality(1));
  ASSERT_TRUE(WaitForEnded(2));
  const fakejvm::CallRecord call = vm->callsTo(kEnded).at(1);
  ExpectEnded(call, 3, EndReason());
  const std::vector<jbyte> bytes = call.args[1].asObject().bytes();
  EXPECT_NE(std::string::npos, std::string(bytes.begin(), bytes.end()).find(missing));
  eCloseApi();
  StartHelper(StandinFolder());
}

}  // namespace
