// The stand-in's control functions as the development host's proxy answers them, from the stand-in in
// the host and the proxy's own copies: a record named by its id is followed to the copy the bridge's
// window got, so its address is the copy's and its hand-backs are the window's, not the host's (which
// are immediate); a copy written past its end counts as damaged, as the stand-in's own records would.
#include "event_receiver.h"
#include "lumapi_control.h"
#include "record_bytes.h"
#include "service_host_fixture.h"

namespace {

using namespace servicehost_test;
using bridge_test::RecordBytes;

class ForwardedControl : public ServiceHostTest {
 protected:
  void SetUp() override {
    ServiceHostTest::SetUp();
    lumapi_ctl_reset();
    int value = OPEN_API_VALUE;
    ASSERT_EQ(0, eOpenApi(receiver.window(), &value));
  }
  void TearDown() override {
    eCloseApi();
    lumapi_ctl_reset();
    ServiceHostTest::TearDown();
  }
  static std::vector<uint8_t> Record(int value) { return RecordBytes(279).Param(1, value).bytes(); }
  // The bytes the window reads of each record: all of them.
  static size_t Span() { return Record(0).size(); }
  int Post(int value) {
    const std::vector<uint8_t> bytes = Record(value);
    return lumapi_ctl_post_event(1, bytes.data(), bytes.size());
  }

  EventReceiver receiver;
};

TEST_F(ForwardedControl, ARecordIsFollowedToTheCopyTheWindowGot) {
  receiver.ExpectLengths({Span(), Span()});
  receiver.Hold(true);
  const int first = Post(1), second = Post(2);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  const void* const firstCopy = lumapi_ctl_record_address(first);
  ASSERT_NE(nullptr, firstCopy);
  EXPECT_NE(firstCopy, lumapi_ctl_record_address(second));
  // The host handed both back at once; the window holds them.
  EXPECT_EQ(0, lumapi_ctl_freed_count(first));
  EXPECT_EQ(0, lumapi_ctl_freed_count(second));
  EXPECT_EQ(-1, lumapi_ctl_freed_count(second + 1)) << "no record of that id";
  receiver.Hold(false);
  ASSERT_EQ(1, lumapi_ctl_wait_all_freed(kGenerousMs));
  EXPECT_EQ(1, lumapi_ctl_freed_count(first));
  EXPECT_EQ(1, lumapi_ctl_freed_count(second));
  const std::vector<ReceivedEvent> got = receiver.Received();
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(firstCopy), got[0].address);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(lumapi_ctl_record_address(second)), got[1].address);
  EXPECT_EQ(0, lumapi_ctl_damaged_records());
}

TEST_F(ForwardedControl, ACopyWrittenPastItsEndIsDamaged) {
  receiver.ExpectLengths({Span(), Span()});
  ASSERT_GT(Post(1), 0);
  ASSERT_TRUE(receiver.WaitForCount(1, kGenerousMs));
  receiver.Overrun(true);
  ASSERT_GT(Post(2), 0);
  ASSERT_EQ(1, lumapi_ctl_wait_all_freed(kGenerousMs));
  EXPECT_EQ(1, lumapi_ctl_damaged_records());
  lumapi_ctl_reset();
  EXPECT_EQ(0, lumapi_ctl_damaged_records()) << "a reset forgets the damage";
}

}  // namespace
