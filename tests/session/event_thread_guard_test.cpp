// The event thread of one session, started as eOpenApi starts it, while the bridge's open generation
// does not yet (or no longer) name that session: its events are handed back without a callback.
#include <process.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "binding/bridge_state.h"
#include "binding/event_session.h"
#include "binding/session_lifecycle.h"
#include "bridge_harness.h"
#include "service_api.h"

namespace {

using bridge_test::PostEvent;
using bridge_test::RecordBytes;

constexpr char kInRange[] = "fire_eMsg_NetworkInRange";

TEST(EventThreadGuardTest, EventsReachJavaOnlyWhileTheirSessionCountsAsOpen) {
  lumapi_ctl_reset();
  fakejvm::Vm vm;
  vm.defineClass(bridge_test::kApiClass).method(kInRange, "(I)V");
  const fakejvm::Object api = vm.newObject(bridge_test::kApiClass);
  BridgeState& bridge = Bridge();
  ASSERT_EQ(0u, bridge.openGeneration.load());

  // What eOpenApi hands its new thread (without a module reference: the thread then simply returns).
  EventSession* session = new EventSession();
  SessionGeneration generation = 0;
  {
    const LifecycleLock lock;
    generation = NextGeneration(lock);
  }
  session->generation = generation;
  session->javaVm = vm.javaVm();
  {
    fakejvm::NativeCall call(vm);
    session->apiObject = call.env()->NewGlobalRef(call.ref(api));
  }
  const HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(nullptr, ready);
  session->readyEvent = ready;
  EventThreadStart start;
  session->start = &start;
  unsigned threadId = 0;
  const HANDLE thread =
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, EventThreadMain, session, 0, &threadId));
  ASSERT_NE(nullptr, thread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, bridge_test::kGenerousMs));
  CloseHandle(ready);
  ASSERT_NE(nullptr, start.window);
  ASSERT_TRUE(start.attached);

  // The service has the window, but eOpenApi has not yet marked the session open.
  int openValue = OPEN_API_VALUE;
  ASSERT_EQ(0, eOpenApi(start.window, &openValue));
  const int early = PostEvent(RecordBytes(279).Param(1, 1));
  ASSERT_NE(0, early);
  ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
  EXPECT_EQ(1, lumapi_ctl_freed_count(early));
  EXPECT_TRUE(vm.callsTo(kInRange).empty());

  bridge.openGeneration.store(generation);  // what eOpenApi's last step publishes
  ASSERT_NE(0, PostEvent(RecordBytes(279).Param(1, 2)));
  ASSERT_TRUE(vm.waitFor([&] { return vm.callsTo(kInRange).size() == 1; }, bridge_test::kGenerous));
  EXPECT_EQ(fakejvm::Args{2}, vm.callsTo(kInRange).front().args);

  // Another session counts as open: this thread serves it not.
  bridge.openGeneration.store(generation + 1000);
  const int foreign = PostEvent(RecordBytes(279).Param(1, 3));
  ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
  EXPECT_EQ(1, lumapi_ctl_freed_count(foreign));
  EXPECT_EQ(1u, vm.callsTo(kInRange).size());
  // Nor does it close that session when it ends.
  ASSERT_TRUE(PostThreadMessageA(threadId, WM_QUIT, 0, 0));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, bridge_test::kGenerousMs));
  CloseHandle(thread);
  EXPECT_EQ(generation + 1000, bridge.openGeneration.load());
  EXPECT_EQ(0, lumapi_ctl_count_calls("eCloseApi"));
  bridge.openGeneration.store(0);
  eCloseApi();

  EXPECT_TRUE(bridge_test::EveryRecordHandedBackOnce());
  EXPECT_EQ(1u, vm.attachedThreadCount());
  EXPECT_TRUE(fakejvm::NoViolations(vm));
  EXPECT_TRUE(fakejvm::NoLeakedReferences(vm));
  lumapi_ctl_reset();
}

}  // namespace
