// The bridge unloaded as a JVM unloads it when the API's class loader is collected (JNI_OnUnload, then
// FreeLibrary) while the event thread of the closed session still runs a callback: the thread holds
// its own reference to the library, so the library stays mapped until the thread has ended, and the
// thread then lets it go without returning into it. On Wine this is the real FreeLibrary; on the host
// the Win32 layer's (dlclose). A return into an unmapped library would crash this program.
#include <windows.h>

#include <gtest/gtest.h>

#include <future>
#include <string>

#include "bridge_harness.h"
#include "events/event_window.h"
#include "gate.h"

namespace {

using bridge_test::Gate;
using bridge_test::kApiClass;
using bridge_test::kNativePrefix;
using bridge_test::PostEvent;
using bridge_test::RecordBytes;
using bridge_test::SessionNative;

typedef jint(JNICALL* OnLoadFn)(JavaVM*, void*);
typedef void(JNICALL* OnUnloadFn)(JavaVM*, void*);

template <typename Fn>
Fn ExportOf(HMODULE module, const std::string& name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name.c_str())));
}

bool BridgeLoaded() {
  HMODULE module = nullptr;
  return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, "lumapij.dll", &module) != FALSE;
}

TEST(BridgeUnloadTest, FreeLibraryWhileTheClosedSessionsThreadStillRunsKeepsItMappedUntilItEnds) {
  ASSERT_FALSE(BridgeLoaded()) << "this program must not hold the bridge otherwise";
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    lumapi_ctl_reset();
    fakejvm::Vm vm;
    Gate gate;
    std::promise<void> entered;
    vm.defineClass(kApiClass).method("fire_eMsg_NetworkInRange", "(I)V",
                                     [&](fakejvm::Env&, fakejvm::Object&, const fakejvm::Args&) {
                                       entered.set_value();
                                       if (!gate.Wait()) ADD_FAILURE() << "the gate was never opened";
                                     });
    const fakejvm::Object api = vm.newObject(kApiClass);

    HMODULE bridge = LoadLibraryA("lumapij.dll");
    ASSERT_NE(nullptr, bridge);
    const auto onLoad = ExportOf<OnLoadFn>(bridge, "JNI_OnLoad");
    const auto onUnload = ExportOf<OnUnloadFn>(bridge, "JNI_OnUnload");
    const auto openApi = ExportOf<SessionNative>(bridge, std::string(kNativePrefix) + "eOpenApi");
    const auto closeApi = ExportOf<SessionNative>(bridge, std::string(kNativePrefix) + "eCloseApi");
    ASSERT_TRUE(onLoad != nullptr && onUnload != nullptr && openApi != nullptr && closeApi != nullptr);
    ASSERT_LE(JNI_VERSION_1_2, onLoad(vm.javaVm(), nullptr));
    {
      fakejvm::NativeCall call(vm);
      ASSERT_EQ(0, openApi(call.env(), call.ref(api)));
    }
    ASSERT_NE(0, PostEvent(RecordBytes(279).Param(1, 1)));
    ASSERT_EQ(std::future_status::ready, entered.get_future().wait_for(bridge_test::kGenerous));
    {
      fakejvm::NativeCall call(vm);
      ASSERT_EQ(0, closeApi(call.env(), call.ref(api)));  // returns while the callback still runs
    }

    // What a JVM does once the class loader is gone.
    onUnload(vm.javaVm(), nullptr);
    ASSERT_TRUE(FreeLibrary(bridge));
    EXPECT_TRUE(BridgeLoaded()) << "unloaded while its event thread still runs a callback";

    gate.Open();  // the callback returns into the bridge, whose thread then ends
    ASSERT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1; }, bridge_test::kGenerous));
    EXPECT_TRUE(vm.waitFor([] { return !BridgeLoaded(); }, bridge_test::kGenerous))
        << "the event thread never let the library go";
    // Windows keeps a class after its library is unloaded; the thread unregistered it, so the next copy
    // loaded here registers its own procedure instead of calling into this unmapped one.
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassA(EVENT_WINDOW_CLASS, bridge)) << "the event window class outlived its library";
    EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST), GetLastError());
    EXPECT_TRUE(bridge_test::EveryRecordHandedBackOnce());
    EXPECT_TRUE(fakejvm::NoViolations(vm));
    EXPECT_TRUE(fakejvm::NoLeakedReferences(vm));
  }
  lumapi_ctl_reset();
}

}  // namespace
