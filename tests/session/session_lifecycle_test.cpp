// Opening and closing the session: what the service is asked, what Java gets back, and what the bridge
// counts as open afterwards.
#include <thread>

#include "bridge_harness.h"
#include "service_api.h"

namespace {

using bridge_test::BridgeTest;
using bridge_test::PostEvent;
using bridge_test::RecordBytes;

constexpr char kInRange[] = "fire_eMsg_NetworkInRange";

class SessionLifecycleTest : public BridgeTest {
 protected:
  // Posts one eMsg_NetworkInRange with `value` and waits until the callback has returned.
  ::testing::AssertionResult Deliver(int32_t value) {
    const size_t before = vm.callsTo(kInRange).size();
    if (PostEvent(RecordBytes(279).Param(1, value)) == 0) return ::testing::AssertionFailure() << "post refused";
    if (!WaitForCalls(kInRange, before + 1)) return ::testing::AssertionFailure() << "callback never ran";
    const fakejvm::CallRecord last = vm.callsTo(kInRange).back();
    if (last.args != fakejvm::Args{value}) return ::testing::AssertionFailure() << "wrong argument";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(SessionLifecycleTest, OpenGivesTheServiceTheEventWindowAndTheOpenValue) {
  const fakejvm::Object api = NewApi();
  ASSERT_EQ(0, Open(api));
  EXPECT_EQ(1, ServiceCalls("eOpenApi"));
  EXPECT_NE(nullptr, lumapi_ctl_event_window());
  EXPECT_EQ(713, lumapi_ctl_open_value());
  // The session holds one global reference (the object), on a thread of its own.
  EXPECT_EQ(1u, vm.liveGlobalRefs());
  EXPECT_EQ(2u, vm.attachedThreadCount());

  ASSERT_TRUE(Deliver(42));
  const fakejvm::CallRecord call = vm.callsTo(kInRange).front();
  EXPECT_EQ(api, call.self);
  EXPECT_NE(std::this_thread::get_id(), call.thread);

  EXPECT_EQ(0, Close(api));
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
  EXPECT_EQ(nullptr, lumapi_ctl_event_window());
  EXPECT_TRUE(WaitForEventThreadsToDetach());
  EXPECT_EQ(0u, vm.liveGlobalRefs());
}

// A second open keeps the session as it is; the object that opened it hears 0, any other object the
// bridge's own status, since its open did not happen and it will hear no answer.
TEST_F(SessionLifecycleTest, OpenWhileOpenChangesNothing) {
  const fakejvm::Object first = NewApi();
  ASSERT_EQ(0, Open(first));
  void* const window = lumapi_ctl_event_window();
  const fakejvm::Object second = NewApi();
  struct Case {
    const char* name;
    const fakejvm::Object* caller;
    jint status;
  } const cases[] = {{"the same object", &first, 0},
                     {"another object", &second, BRIDGE_STATUS_OPEN_FOR_OTHER_OBJECT},
                     {"the same object again", &first, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.status, Open(*c.caller));
    EXPECT_EQ(1, ServiceCalls("eOpenApi"));
    EXPECT_EQ(window, lumapi_ctl_event_window());
    EXPECT_EQ(1u, vm.liveGlobalRefs());
    EXPECT_EQ(2u, vm.attachedThreadCount());
    ASSERT_TRUE(Deliver(7));
    EXPECT_EQ(first, vm.callsTo(kInRange).back().self) << "callbacks go to the object that opened";
  }
  EXPECT_EQ(0, Close(second));  // any object closes the one session
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
  // Closed, the other object opens a session of its own.
  ASSERT_EQ(0, Open(second));
  ASSERT_TRUE(Deliver(8));
  EXPECT_EQ(second, vm.callsTo(kInRange).back().self);
  EXPECT_EQ(0, Close(second));
}

TEST_F(SessionLifecycleTest, CloseWhileClosedReturnsZeroAndAsksTheServiceNothing) {
  const fakejvm::Object api = NewApi();
  EXPECT_EQ(0, Close(api));
  ASSERT_EQ(0, Open(api));
  ASSERT_EQ(0, Close(api));
  EXPECT_EQ(0, Close(api));
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
}

TEST_F(SessionLifecycleTest, CloseReturnsWhatTheServiceAnswered) {
  const fakejvm::Object api = NewApi();
  ASSERT_EQ(0, Open(api));
  lumapi_ctl_set_status("eCloseApi", 12, 1);
  EXPECT_EQ(12, Close(api));
  // Closed all the same: the bridge does not ask again.
  EXPECT_EQ(0, Close(api));
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
}

// A refused open leaves nothing behind (no thread, no reference: the new thread ends by itself, not
// waited for) and the bridge closed, so the next open tries again.
TEST_F(SessionLifecycleTest, OpenThatTheServiceRefusesReportsItsStatusAndStaysClosed) {
  const fakejvm::Object api = NewApi();
  lumapi_ctl_set_status("eOpenApi", 6, 1);
  EXPECT_EQ(6, Open(api));
  EXPECT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1u; }, std::chrono::seconds(20)))
      << "the new event thread has ended";
  EXPECT_TRUE(vm.waitFor([&] { return vm.liveGlobalRefs() == 0u; }, std::chrono::seconds(20)));
  EXPECT_EQ(0, Close(api));
  EXPECT_EQ(0, ServiceCalls("eCloseApi")) << "a refused session is not closed";

  ASSERT_EQ(0, Open(api));
  EXPECT_EQ(2, ServiceCalls("eOpenApi"));
  EXPECT_TRUE(Deliver(5));
  EXPECT_EQ(0, Close(api));
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
}

// A global reference the virtual machine cannot make: a bridge failure, before anything is started.
// Without room for the session's references the open fails with OutOfMemoryError and the bridge's own
// status, asks the service nothing, and a later open succeeds.
TEST_F(SessionLifecycleTest, OpenWithoutRoomForItsReferencesFailsAndStaysClosed) {
  const fakejvm::Object api = NewApi();
  struct Case {
    const char* name;
    int after;  // references made before the one that fails
  } const cases[] = {{"the session's global reference (also its owner)", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vm.failAllocations(fakejvm::Alloc::GlobalRef, 1, c.after);
    EXPECT_EQ(BRIDGE_STATUS_NO_MEMORY, Open(api));
    EXPECT_TRUE(vm.takePendingException().isInstanceOf("java/lang/OutOfMemoryError"));
    EXPECT_EQ(0, ServiceCalls("eOpenApi"));
    EXPECT_EQ(1u, vm.attachedThreadCount());
    EXPECT_EQ(0u, vm.liveGlobalRefs());
    EXPECT_EQ(0u, vm.liveWeakGlobalRefs());
    EXPECT_EQ(0, Close(api));
  }
  ASSERT_EQ(0, Open(api));
  EXPECT_TRUE(Deliver(3));
}

// Several sessions, one after the other, in one process: each has its own event thread and window,
// and each is closed with the service once.
TEST_F(SessionLifecycleTest, OpenCloseOpenDeliversInEverySession) {
  const fakejvm::Object api = NewApi();
  for (int session = 1; session <= 3; ++session) {
    SCOPED_TRACE(session);
    ASSERT_EQ(0, Open(api));
    EXPECT_NE(nullptr, lumapi_ctl_event_window());
    EXPECT_EQ(static_cast<size_t>(1 + session), vm.threads().size()) << "a new event thread";
    ASSERT_TRUE(Deliver(session));
    EXPECT_EQ(0, Close(api));
    EXPECT_EQ(session, ServiceCalls("eOpenApi"));
    EXPECT_EQ(session, ServiceCalls("eCloseApi"));
  }
}

// A WM_QUIT that eCloseApi did not send ends the thread, which closes the service session itself;
// Java learns of it only in that the session is closed.
TEST_F(SessionLifecycleTest, AForeignQuitClosesTheSessionFromTheEventThread) {
  struct Case {
    const char* name;
    bool toThread;  // PostThreadMessageA to the event thread, else PostMessageA to its window
  } const cases[] = {{"quit posted to the thread", true}, {"quit posted to the window", false}};
  const fakejvm::Object api = NewApi();
  int opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, Open(api));
    ++opened;
    const int record = PostEvent(RecordBytes(279).Param(1, 1));
    ASSERT_NE(0, record);
    ASSERT_TRUE(WaitForCalls(kInRange, static_cast<size_t>(opened)));
    ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
    const DWORD eventThread = bridge_test::ThreadThatHandedBack(record);
    ASSERT_NE(0u, eventThread);
    if (c.toThread) {
      ASSERT_TRUE(PostThreadMessageA(eventThread, WM_QUIT, 0, 0));
    } else {
      ASSERT_TRUE(lumapi_ctl_post_message(WM_QUIT, 0, 0));
    }
    ASSERT_TRUE(WaitForEventThreadsToDetach());
    EXPECT_EQ(0u, vm.liveGlobalRefs());
    ASSERT_TRUE(vm.waitFor([&] { return ServiceCalls("eCloseApi") == opened; }, bridge_test::kGenerous));
    EXPECT_EQ(nullptr, lumapi_ctl_event_window());
    EXPECT_EQ(0, PostEvent(RecordBytes(279))) << "the service has no window to post to";
    EXPECT_EQ(0, Close(api));
    EXPECT_EQ(opened, ServiceCalls("eCloseApi")) << "the session is closed once";
  }
  // A later open makes a new session.
  ASSERT_EQ(0, Open(api));
  EXPECT_TRUE(Deliver(9));
}

}  // namespace
