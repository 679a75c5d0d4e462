// The simulation on a 64-bit Windows JVM, under 64-bit Wine: the jars' files laid out as the Java loader
// lays them out (lumapij.dll with service-host/ beside it: the shipped 64-bit proxy lumapi.dll, the
// helper lumapijhost.dll and the 32-bit lumapihost.exe; the simulation's folder with the 64-bit
// lumapisim.dll and the 32-bit simulated lumapi.dll), loaded in the order the Java classes load them:
// the proxy and its helper (ServiceHost.nativeStart naming the simulation's folder as the service's),
// lumapisim.dll, then lumapij.dll by full path. The fake virtual machine then drives the simulation's
// natives and the bridge's together: lumapisim finds the bridge bound to the proxy, takes the switches
// from it, switches a scenario on in the 32-bit host, and Java hears the simulated service through the
// 64-bit bridge. The 32-bit simulated service never enters this process.
#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "fake_api.h"
#include "fakejvm/fakejvm.h"
#include "lumapi_simulation.h"

namespace {

constexpr char kSimulationClass[] = "com/Korvex/Airvane/API/simulation/Simulation";
constexpr char kServiceHostClass[] = "com/Korvex/Airvane/API/ServiceHost";
constexpr char kPrefix[] = "Java_com_Korvex_Airvane_API_simulation_Simulation_";
constexpr char kBridgePrefix[] = "Java_com_Korvex_Airvane_API_eWirelessAPI_";

// The files, laid out by the build beside the program (tests/simulation/CMakeLists.txt).
std::wstring LayoutFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + L"simulation-win64\\";
}

std::wstring Lower(std::wstring text) {
  CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

std::wstring ModuleFile(HMODULE module) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, length);
}

std::u16string Units(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

std::wstring TextOf(fakejvm::Vm& vm, jstring text) {
  if (text == nullptr) return L"(null)";
  JNIEnv* env = vm.env();
  const jsize length = env->GetStringLength(text);
  std::vector<jchar> units(static_cast<size_t>(length));
  env->GetStringRegion(text, 0, length, units.data());
  return std::wstring(units.begin(), units.end());
}

bool Is64BitImage(const std::wstring& file) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  std::vector<BYTE> head(4096);
  DWORD read = 0;
  ReadFile(handle, head.data(), static_cast<DWORD>(head.size()), &read, nullptr);
  CloseHandle(handle);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(head.data());
  if (read < sizeof *dos || dos->e_lfanew <= 0 || static_cast<DWORD>(dos->e_lfanew) + 64 > read) return false;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(head.data() + dos->e_lfanew);
  return nt->FileHeader.Machine == IMAGE_FILE_MACHINE_AMD64;
}

class Win64Simulation : public ::testing::Test {
 protected:
  void SetUp() override {
    DefineApiClasses(vm);
    vm.defineClass(kSimulationClass);
    vm.defineClass(kServiceHostClass).staticMethod("ended", "(I[BZ)V", [this](fakejvm::Env&, fakejvm::Object&,
                                                                             const fakejvm::Args&) {
      ++hostEnds;
    });
    api = vm.newObject(kApiClassName);
  }

  template <typename Fn>
  Fn Export(HMODULE module, const std::string& name) {
    Fn function = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name.c_str())));
    EXPECT_NE(nullptr, function) << name;
    return function;
  }

  // What ServiceHost.beforeBridge does: the proxy and its helper by full path, then nativeStart with the
  // folder where the host finds the service library.
  void LoadServiceHost(const std::wstring& serviceFolder) {
    proxy = LoadLibraryW((app + L"service-host\\lumapi.dll").c_str());
    ASSERT_NE(nullptr, proxy);
    helper = LoadLibraryW((app + L"service-host\\lumapijhost.dll").c_str());
    ASSERT_NE(nullptr, helper);
    using OnLoad = jint(JNICALL*)(JavaVM*, void*);
    Export<OnLoad>(helper, "JNI_OnLoad")(vm.javaVm(), nullptr);
    using Start = void(JNICALL*)(JNIEnv*, jclass, jstring, jint);
    fakejvm::NativeCall call(vm);
    Export<Start>(helper, "Java_com_Korvex_Airvane_API_ServiceHost_nativeStart")(
        call.env(), call.ref<jclass>(vm.classObject(kServiceHostClass)), call.string(Units(serviceFolder)),
        static_cast<jint>(20000));  // the deadline ServiceHost gives unless told otherwise
    ASSERT_FALSE(vm.pendingException());
  }
  void LoadNatives() {
    natives = LoadLibraryW((simulation + L"lumapisim.dll").c_str());
    ASSERT_NE(nullptr, natives) << "lumapisim.dll imports nothing it could not find";
  }
  void LoadBridge() {
    bridge = LoadLibraryW((app + L"lumapij.dll").c_str());
    ASSERT_NE(nullptr, bridge);
  }

  std::wstring BridgeService() {
    fakejvm::NativeCall call(vm);
    using Fn = jstring(JNICALL*)(JNIEnv*, jclass);
    const jclass type = call.ref<jclass>(vm.classObject(kSimulationClass));
    return TextOf(vm, Export<Fn>(natives, std::string(kPrefix) + "nativeBridgeService")(call.env(), type));
  }
  std::wstring Bind(const std::wstring& service) {
    fakejvm::NativeCall call(vm);
    using Fn = jstring(JNICALL*)(JNIEnv*, jclass, jstring);
    const jclass type = call.ref<jclass>(vm.classObject(kSimulationClass));
    return TextOf(vm, Export<Fn>(natives, std::string(kPrefix) + "nativeBind")(call.env(), type,
                                                                                call.string(Units(service))));
  }
  void SwitchOn(const std::string& scenario) {
    fakejvm::NativeCall call(vm);
    using On = void(JNICALL*)(JNIEnv*, jclass, jlong, jbyteArray, jstring);
    const std::vector<jbyte> bytes(scenario.begin(), scenario.end());
    Export<On>(natives, std::string(kPrefix) + "nativeOn")(
        call.env(), call.ref<jclass>(vm.classObject(kSimulationClass)), 7, call.ref<jbyteArray>(vm.newByteArray(bytes)),
        call.string(u"win64.scenario"));
  }
  bool Running() {
    fakejvm::NativeCall call(vm);
    using Fn = jboolean(JNICALL*)(JNIEnv*, jclass);
    return Export<Fn>(natives, std::string(kPrefix) + "nativeRunning")(
               call.env(), call.ref<jclass>(vm.classObject(kSimulationClass))) != JNI_FALSE;
  }
  jint Session(const char* name) {
    fakejvm::NativeCall call(vm);
    using Fn = jint(JNICALL*)(JNIEnv*, jobject);
    return Export<Fn>(bridge, std::string(kBridgePrefix) + name)(call.env(), call.ref(api));
  }

  fakejvm::Vm vm;
  fakejvm::Object api;
  std::atomic<int> hostEnds{0};
  const std::wstring app = LayoutFolder() + L"lumapij\\";
  const std::wstring simulation = LayoutFolder() + L"simulation\\";
  HMODULE proxy = nullptr;
  HMODULE helper = nullptr;
  HMODULE natives = nullptr;
  HMODULE bridge = nullptr;
};

TEST_F(Win64Simulation, TheSimulatedServiceRunsInTheHostAndJavaHearsItThroughTheProxy) {
  ASSERT_TRUE(Is64BitImage(app + L"lumapij.dll"));
  ASSERT_TRUE(Is64BitImage(simulation + L"lumapisim.dll"));
  ASSERT_FALSE(Is64BitImage(simulation + L"lumapi.dll")) << "the simulated service is the 32-bit one";
  EXPECT_EQ(nullptr, LoadLibraryW((simulation + L"lumapi.dll").c_str())) << "no 64-bit process can load it";

  LoadServiceHost(simulation);
  LoadNatives();
  EXPECT_EQ(L"", BridgeService()) << "no bridge loaded yet";
  LoadBridge();
  // The bridge's import of lumapi.dll bound to the proxy, which lumapisim reports and takes the switches from.
  EXPECT_EQ(proxy, GetModuleHandleW(L"lumapi.dll"));
  const std::wstring bound = BridgeService();
  EXPECT_EQ(Lower(ModuleFile(proxy)), Lower(bound));
  ASSERT_EQ(L"(null)", Bind(bound)) << "the shipped proxy has the simulation's switches";

  SwitchOn("at 0 NetworkMessage handle=0 text=\"simulated in the host\"\n");
  ASSERT_FALSE(vm.pendingException()) << "the 32-bit simulated service in the host accepted the scenario";
  using ProcessId = unsigned long (*)();
  const unsigned long host = Export<ProcessId>(proxy, "lumapihost_process_id")();
  EXPECT_NE(0u, host) << "the switch started the host";
  EXPECT_NE(GetCurrentProcessId(), host);
  EXPECT_FALSE(Running());

  ASSERT_EQ(0, Session("eOpenApi"));
  EXPECT_TRUE(Running()) << "a simulated session runs in the host";
  EXPECT_EQ(host, Export<ProcessId>(proxy, "lumapihost_process_id")()) << "the same host";
  bool scenarioHeard = false;
  bool adaptersHeard = false;
  const bool told = vm.waitFor(
      [&] {
        for (const std::string& line : WhatJavaWasTold(vm)) {
          scenarioHeard = scenarioHeard || line == "fire_eMsg_NetworkMessage(I:0, \"simulated in the host\")";
          adaptersHeard = adaptersHeard || line.find("RM-500 radio modem (COM1)") != std::string::npos;
        }
        return scenarioHeard && adaptersHeard;
      },
      std::chrono::milliseconds(20000));
  EXPECT_TRUE(told) << "Java heard the simulated service: scenario " << scenarioHeard << ", adapters " << adaptersHeard;
  EXPECT_EQ(0, Session("eCloseApi"));
  EXPECT_FALSE(Running());
  EXPECT_EQ(nullptr, GetModuleHandleW((simulation + L"lumapi.dll").c_str())) << "never in this process";
  EXPECT_EQ(0, hostEnds) << "the host did not end";
  EXPECT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1; }, std::chrono::milliseconds(20000)));
  EXPECT_TRUE(fakejvm::NoViolations(vm));
}

// Without the simulation's folder the host runs the service where Windows finds it (here the lumapi.dll
// beside the program, the 64-bit stand-in of this build, which a 32-bit host cannot load: no service).
// The switch then fails with the host's reason instead of pretending: the proxy's lumapi_sim_on says
// why, and the Java class's natives throw.
TEST_F(Win64Simulation, TheSwitchSaysWhyWhenTheHostHasNoSimulatedService) {
  LoadServiceHost(LayoutFolder() + L"no-such-folder");
  using SimOn = int (*)(uint64_t, const char*, size_t, const char*, lumapi_sim_error*);
  lumapi_sim_error error{};
  const char scenario[] = "at 0 NetworkMessage handle=0 text=\"x\"\n";
  EXPECT_EQ(0, Export<SimOn>(proxy, "lumapi_sim_on")(7, scenario, sizeof scenario - 1, "x", &error));
  EXPECT_NE(nullptr, strstr(error.message, "the service host did not answer")) << error.message;
  EXPECT_NE(nullptr, strstr(error.message, "no-such-folder")) << error.message;
  EXPECT_TRUE(vm.waitFor([&] { return hostEnds == 1; }, std::chrono::milliseconds(20000))) << "told once";
}

}  // namespace
