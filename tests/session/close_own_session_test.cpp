// closeOwnSession, what close() calls: it ends the open session only for the object that opened it, so
// that a component whose open was refused, or whose session already ended, cannot end another's.
#include "bridge_harness.h"
#include "service_api.h"

namespace {

using bridge_test::BridgeTest;
using bridge_test::PostEvent;
using bridge_test::RecordBytes;

constexpr char kInRange[] = "fire_eMsg_NetworkInRange";

class CloseOwnSessionTest : public BridgeTest {
 protected:
  ::testing::AssertionResult Deliver(const fakejvm::Object& to) {
    const size_t before = vm.callsTo(kInRange).size();
    if (PostEvent(RecordBytes(279).Param(1, 5)) == 0) return ::testing::AssertionFailure() << "post refused";
    if (!WaitForCalls(kInRange, before + 1)) return ::testing::AssertionFailure() << "callback never ran";
    if (!(vm.callsTo(kInRange).back().self == to)) return ::testing::AssertionFailure() << "another object heard it";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(CloseOwnSessionTest, AnotherObjectsCloseLeavesTheSessionOpen) {
  const fakejvm::Object owner = NewApi();
  const fakejvm::Object refused = NewApi();
  const fakejvm::Object stranger = NewApi();
  ASSERT_EQ(0, Open(owner));
  ASSERT_EQ(BRIDGE_STATUS_OPEN_FOR_OTHER_OBJECT, Open(refused));
  struct Case {
    const char* name;
    const fakejvm::Object* caller;
  } const cases[] = {{"refused with -8", &refused}, {"never opened", &stranger}, {"refused, twice", &refused}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(0, CloseOwn(*c.caller));
    EXPECT_EQ(0, ServiceCalls("eCloseApi"));
    EXPECT_NE(nullptr, lumapi_ctl_event_window());
    EXPECT_EQ(0, Open(owner)) << "still the owner's session";
    ASSERT_TRUE(Deliver(owner));
  }
  lumapi_ctl_set_status("eCloseApi", 21, 1);
  EXPECT_EQ(21, CloseOwn(owner)) << "the owner's close is the service's";
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
  EXPECT_EQ(nullptr, lumapi_ctl_event_window());
  EXPECT_EQ(0, CloseOwn(owner)) << "closing twice does nothing";
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
}

// After eCloseApi from anywhere and a new session of another object, the first owner's close() is a
// close of a session that is no longer its own.
TEST_F(CloseOwnSessionTest, AFormerOwnersCloseLeavesTheNextSessionOpen) {
  const fakejvm::Object first = NewApi();
  const fakejvm::Object second = NewApi();
  ASSERT_EQ(0, Open(first));
  ASSERT_EQ(0, Close(second));
  ASSERT_EQ(0, Open(second));
  EXPECT_EQ(0, CloseOwn(first));
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
  ASSERT_TRUE(Deliver(second));
  EXPECT_EQ(0, CloseOwn(second));
  EXPECT_EQ(2, ServiceCalls("eCloseApi"));
}

// From the owner's own callback, on the event thread: the session ends and the call does not wait for
// the thread it runs on.
TEST_F(CloseOwnSessionTest, TheOwnersCallbackClosesItsOwnSession) {
  const fakejvm::Object api = NewApi();
  jint status = -100;
  onInRange = [&](fakejvm::Env&, fakejvm::Object& self, const fakejvm::Args&) { status = CloseOwn(self); };
  ASSERT_EQ(0, Open(api));
  ASSERT_NE(0, PostEvent(RecordBytes(279).Param(1, 1)));
  ASSERT_TRUE(WaitForCalls(kInRange, 1));
  ASSERT_TRUE(WaitForEventThreadsToDetach());
  EXPECT_EQ(0, status);
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
  EXPECT_EQ(nullptr, lumapi_ctl_event_window());
}

}  // namespace
