#include "event_fixture.h"

#include <windows.h>

#include "event_callbacks.h"
#include "lumapi_control.h"
#include "lumtrace_control.h"

namespace {

constexpr int kTraceLevelOn = 3;

std::thread::id MainThread(const fakejvm::Vm& vm) { return vm.threads().front().id; }

}  // namespace

void EventFixture::SetUp() {
  lumapi_ctl_reset();
  lumtrace_ctl_clear();
  lumtrace_ctl_set_level(kTraceLevelOn);
}

void EventFixture::TearDown() {
  Close();
  lumtrace_ctl_set_level(0);

  EXPECT_TRUE(bridge_test::EveryRecordHandedBackOnce());
  lumapi_ledger ledger{};
  lumapi_ctl_ledger(&ledger);
  EXPECT_EQ(ledger.posted, static_cast<int>(posted_.size()));
  for (const PostedRecord& posted : posted_) EXPECT_EQ(lumapi_ctl_freed_count(posted.id), 1) << "record " << posted.id;

  EXPECT_TRUE(fakejvm::NoViolations(vm_));
  EXPECT_TRUE(fakejvm::NoLeakedReferences(vm_));
  EXPECT_TRUE(fakejvm::NoPendingExceptions(vm_));
  lumapi_ctl_reset();
}

void EventFixture::Open(const ClassSetup& setup) {
  const auto open = bridge_test::BridgeLibrary::Get().Native<bridge_test::SessionNative>("eOpenApi");
  ASSERT_NE(open, nullptr) << "lumapij.dll or its eOpenApi not found";
  DefineApiClasses(vm_, setup);
  api_ = vm_.newObject(API_CLASS);
  jint status = -1;
  {
    fakejvm::NativeCall call(vm_);
    status = open(call.env(), call.ref(api_));
  }
  ASSERT_EQ(status, 0);
  ASSERT_NE(lumapi_ctl_event_window(), nullptr) << "the service was given no event window";
  open_ = true;
}

PostedRecord EventFixture::Post(const RecordBytes& record) {
  PostedRecord posted;
  posted.wparam = nextMessage_++;
  posted.id = bridge_test::PostEvent(record, posted.wparam);
  EXPECT_GT(posted.id, 0) << "the post failed";
  if (posted.id > 0) {
    posted.address = lumapi_ctl_record_address(posted.id);
    posted_.push_back(posted);
  }
  return posted;
}

void EventFixture::Settle() {
  ASSERT_EQ(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs), 1) << "a record was not handed back";
  // The record goes back before the dispatch clears the exception and frees its references.
  const std::thread::id main = MainThread(vm_);
  const bool finished = vm_.waitFor(
      [&] {
        for (const fakejvm::ThreadInfo& thread : vm_.threads()) {
          if (thread.id == main || !thread.attached) continue;
          if (thread.liveLocalRefs != 0 || thread.pushedFrames != 0 || !thread.pendingException.isNull()) return false;
        }
        return true;
      },
      std::chrono::milliseconds(bridge_test::kGenerousMs));
  EXPECT_TRUE(finished) << "the event thread kept an exception, a local frame or local references";
}

void EventFixture::Close() {
  if (!open_) return;
  open_ = false;
  jint status = -1;
  {
    fakejvm::NativeCall call(vm_);
    status = bridge_test::BridgeLibrary::Get().Native<bridge_test::SessionNative>("eCloseApi")(call.env(),
                                                                                      call.ref(api_));
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(vm_.waitFor([&] { return vm_.attachedThreadCount() == 1; }, std::chrono::milliseconds(bridge_test::kGenerousMs)))
      << "the event thread did not detach";
}

std::vector<fakejvm::CallRecord> EventFixture::CallbackCalls() const {
  std::vector<fakejvm::CallRecord> callbacks;
  for (const fakejvm::CallRecord& call : vm_.calls()) {
    if (call.method.compare(0, 10, "fire_eMsg_") == 0) callbacks.push_back(call);
  }
  return callbacks;
}

std::vector<fakejvm::CallRecord> EventFixture::ConstructorCalls(const std::string& className) const {
  std::vector<fakejvm::CallRecord> made;
  for (const fakejvm::CallRecord& call : vm_.calls()) {
    if (call.method == "<init>" && call.className == className) made.push_back(call);
  }
  return made;
}
