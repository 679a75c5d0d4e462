// The simulation on Windows, under the real loader: the simulated lumapi.dll and lumapisim.dll lie in a
// folder of their own; loaded by their full paths before lumapij.dll, they are what the bridge's import
// of lumapi.dll binds to, though another lumapi.dll lies beside the program, first on the DLL search
// path. The fake virtual machine then drives the simulation's natives and the bridge's together: switch
// on, open, and Java hears the simulated service. A second run loads the bridge first: it binds to the
// lumapi.dll beside the program, and the simulation's natives report that file, which is what the Java
// class refuses with.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_api.h"
#include "fakejvm/fakejvm.h"

namespace {

constexpr char kSimulationClass[] = "com/Korvex/Airvane/API/simulation/Simulation";
constexpr char kPrefix[] = "Java_com_Korvex_Airvane_API_simulation_Simulation_";
constexpr char kBridgePrefix[] = "Java_com_Korvex_Airvane_API_eWirelessAPI_";

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::wstring SimulationFolder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"lumapij-simulation-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
}

std::wstring ModuleFile(HMODULE module) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, length);
}

// Every function that `importer` imports from lumapi.dll, by name, with the address its import table
// was bound to.
std::vector<std::pair<std::string, FARPROC>> ServiceImports(HMODULE importer) {
  std::vector<std::pair<std::string, FARPROC>> imports;
  const BYTE* base = reinterpret_cast<const BYTE*>(importer);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       directory.VirtualAddress != 0 && entry->Name != 0; ++entry) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), "lumapi.dll") != 0) continue;
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
    const auto* bound = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++bound) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      imports.emplace_back(reinterpret_cast<const char*>(byName->Name), reinterpret_cast<FARPROC>(bound->u1.Function));
    }
  }
  return imports;
}

// Whether every import of lumapij.dll from lumapi.dll holds `service`'s export of that name.
void ExpectImportsBoundTo(HMODULE bridge, HMODULE service) {
  const std::vector<std::pair<std::string, FARPROC>> imports = ServiceImports(bridge);
  ASSERT_GT(imports.size(), 30u) << "the bridge imports the service's operations";
  for (const auto& import : imports) {
    EXPECT_EQ(GetProcAddress(service, import.first.c_str()), import.second) << import.first;
  }
}

std::u16string Units(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

std::wstring Lower(std::wstring text) {
  CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

// A Java string's units, from the fake virtual machine.
std::wstring TextOf(fakejvm::Vm& vm, jstring text) {
  if (text == nullptr) return L"(null)";
  JNIEnv* env = vm.env();
  const jsize length = env->GetStringLength(text);
  std::vector<jchar> units(static_cast<size_t>(length));
  env->GetStringRegion(text, 0, length, units.data());
  return std::wstring(units.begin(), units.end());
}

class WindowsBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    DefineApiClasses(vm);
    vm.defineClass(kSimulationClass);
    api = vm.newObject(kApiClassName);
  }

  // Copies the simulation's two files into their own folder and loads them by path, service first.
  void LoadSimulationByPath() {
    folder = SimulationFolder();
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    for (const wchar_t* name : {L"lumapi.dll", L"lumapisim.dll"}) {
      ASSERT_TRUE(CopyFileW((ProgramFolder() + name).c_str(), (folder + name).c_str(), FALSE)) << "copy";
    }
    simulatedService = LoadLibraryW((folder + L"lumapi.dll").c_str());
    ASSERT_NE(nullptr, simulatedService);
    natives = LoadLibraryW((folder + L"lumapisim.dll").c_str());
    ASSERT_NE(nullptr, natives) << "lumapisim.dll imports nothing it could not find";
  }
  void LoadBridge() {
    bridge = LoadLibraryW(L"lumapij.dll");  // by name, as a program finds it beside itself
    ASSERT_NE(nullptr, bridge);
  }

  template <typename Fn>
  Fn Export(HMODULE module, const std::string& name) {
    Fn function = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name.c_str())));
    EXPECT_NE(nullptr, function) << name;
    return function;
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
  jint Session(const char* name) {
    fakejvm::NativeCall call(vm);
    using Fn = jint(JNICALL*)(JNIEnv*, jobject);
    return Export<Fn>(bridge, std::string(kBridgePrefix) + name)(call.env(), call.ref(api));
  }

  fakejvm::Vm vm;
  fakejvm::Object api;
  std::wstring folder;
  HMODULE simulatedService = nullptr;
  HMODULE natives = nullptr;
  HMODULE bridge = nullptr;
};

TEST_F(WindowsBinding, TheBridgeBindsToTheSimulatedServiceLoadedByPathAndJavaHearsIt) {
  LoadSimulationByPath();
  LoadBridge();
  // The loader found a lumapi.dll loaded already, and used it: not the one beside the program.
  EXPECT_EQ(simulatedService, GetModuleHandleW(L"lumapi.dll"));
  EXPECT_EQ(nullptr, GetModuleHandleW((ProgramFolder() + L"lumapi.dll").c_str())) << "never loaded";
  EXPECT_EQ(Lower(ModuleFile(simulatedService)), Lower(BridgeService())) << "the bridge's imports bound there";
  ExpectImportsBoundTo(bridge, simulatedService);
  EXPECT_NE(nullptr, GetProcAddress(simulatedService, "lumapi_sim_on"));

  ASSERT_EQ(L"(null)", Bind(ModuleFile(simulatedService)));
  {
    fakejvm::NativeCall call(vm);
    using On = void(JNICALL*)(JNIEnv*, jclass, jlong, jbyteArray, jstring);
    const std::string scenario = "at 0 NetworkMessage handle=0 text=\"simulated\"\n";
    const std::vector<jbyte> bytes(scenario.begin(), scenario.end());
    Export<On>(natives, std::string(kPrefix) + "nativeOn")(
        call.env(), call.ref<jclass>(vm.classObject(kSimulationClass)), 7,
        call.ref<jbyteArray>(vm.newByteArray(bytes)), call.string(u"windows.scenario"));
  }
  ASSERT_FALSE(vm.pendingException()) << "the scenario was accepted";
  ASSERT_EQ(0, Session("eOpenApi"));
  // The scenario's event, and the simulated service's announcement of its adapters 20 ms after the open.
  bool scenarioHeard = false;
  bool adaptersHeard = false;
  const bool told = vm.waitFor(
      [&] {
        for (const std::string& line : WhatJavaWasTold(vm)) {
          scenarioHeard = scenarioHeard || line == "fire_eMsg_NetworkMessage(I:0, \"simulated\")";
          adaptersHeard = adaptersHeard || line.find("RM-500 radio modem (COM1)") != std::string::npos;
        }
        return scenarioHeard && adaptersHeard;
      },
      std::chrono::milliseconds(20000));
  EXPECT_TRUE(told) << "Java heard the simulated service: scenario " << scenarioHeard << ", adapters " << adaptersHeard;
  EXPECT_EQ(0, Session("eCloseApi"));
  EXPECT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1; }, std::chrono::milliseconds(20000)));
  EXPECT_TRUE(fakejvm::NoViolations(vm));
}

TEST_F(WindowsBinding, ABridgeLoadedFirstKeepsTheServiceItFoundAndSaysWhich) {
  LoadBridge();  // the application used the API before switching the simulation on
  natives = LoadLibraryW((ProgramFolder() + L"lumapisim.dll").c_str());
  ASSERT_NE(nullptr, natives);
  EXPECT_EQ(Lower(ProgramFolder() + L"lumapi.dll"), Lower(BridgeService()));
  ExpectImportsBoundTo(bridge, GetModuleHandleW((ProgramFolder() + L"lumapi.dll").c_str()));
}

}  // namespace
