#include "event_fixture.h"

#include <windows.h>

#include <stdio.h>

#include "event_callbacks.h"
#include "lumapi_control.h"
#include "lumtrace_control.h"

namespace {

constexpr int kTraceLevelOn = 3;
constexpr int kWaitMs = 20000;

typedef jint(JNICALL* SessionNative)(JNIEnv*, jobject);

struct BridgeExports {
  SessionNative open = nullptr;
  SessionNative close = nullptr;
};

// The bridge as Java loads it, from the program's folder. Loaded once and never freed: an event thread
// may still be ending when a test is over.
const BridgeExports& Bridge() {
  static const BridgeExports exports = [] {
    BridgeExports e;
    const HMODULE module = LoadLibraryA("lumapij.dll");
    if (module == nullptr) return e;
    e.open = reinterpret_cast<SessionNative>(
        reinterpret_cast<void*>(GetProcAddress(module, "Java_com_Korvex_Airvane_API_eWirelessAPI_eOpenApi")));
    e.close = reinterpret_cast<SessionNative>(
        reinterpret_cast<void*>(GetProcAddress(module, "Java_com_Korvex_Airvane_API_eWirelessAPI_eCloseApi")));
    return e;
  }();
  return exports;
}

std::thread::id MainThread(const fakejvm::Vm& vm) { return vm.threads().front().id; }

}  // namespace

void PrintTo(const TracedLine& line, std::ostream* os) { *os << line.component << ": \"" << line.text << "\""; }

void EventFixture::SetUp() {
  lumapi_ctl_reset();
  lumtrace_ctl_clear();
  lumtrace_ctl_set_level(kTraceLevelOn);
}

void EventFixture::TearDown() {
  Close();
  lumtrace_ctl_set_level(0);

  lumapi_ledger ledger{};
  lumapi_ctl_ledger(&ledger);
  EXPECT_EQ(ledger.posted, static_cast<int>(posted_.size()));
  EXPECT_EQ(ledger.freed_once, ledger.posted) << "every record is handed back once";
  EXPECT_EQ(ledger.never_freed, 0);
  EXPECT_EQ(ledger.freed_more, 0);
  EXPECT_EQ(ledger.unknown_frees, 0);
  EXPECT_EQ(lumapi_ctl_damaged_records(), 0);
  for (const PostedRecord& posted : posted_) EXPECT_EQ(lumapi_ctl_freed_count(posted.id), 1) << "record " << posted.id;

  EXPECT_TRUE(fakejvm::NoViolations(vm_));
  EXPECT_TRUE(fakejvm::NoLeakedReferences(vm_));
  EXPECT_TRUE(fakejvm::NoPendingExceptions(vm_));
  lumapi_ctl_reset();
}

void EventFixture::Open(const ClassSetup& setup) {
  const BridgeExports& bridge = Bridge();
  ASSERT_NE(bridge.open, nullptr) << "lumapij.dll or its eOpenApi not found";
  ASSERT_NE(bridge.close, nullptr);
  DefineApiClasses(vm_, setup);
  api_ = vm_.newObject(API_CLASS);
  jint status = -1;
  {
    fakejvm::NativeCall call(vm_);
    status = bridge.open(call.env(), call.ref(api_));
  }
  ASSERT_EQ(status, 0);
  ASSERT_NE(lumapi_ctl_event_window(), nullptr) << "the service was given no event window";
  open_ = true;
}

PostedRecord EventFixture::Post(const RecordBytes& record) {
  PostedRecord posted;
  posted.wparam = nextMessage_++;
  posted.id = lumapi_ctl_post_event(posted.wparam, record.bytes().data(), record.bytes().size());
  EXPECT_GT(posted.id, 0) << "the post failed";
  if (posted.id > 0) {
    posted.address = lumapi_ctl_record_address(posted.id);
    posted_.push_back(posted);
  }
  return posted;
}

void EventFixture::Settle() {
  ASSERT_EQ(lumapi_ctl_wait_all_freed(kWaitMs), 1) << "a record was not handed back";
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
      std::chrono::milliseconds(kWaitMs));
  EXPECT_TRUE(finished) << "the event thread kept an exception, a local frame or local references";
}

void EventFixture::Close() {
  if (!open_) return;
  open_ = false;
  jint status = -1;
  {
    fakejvm::NativeCall call(vm_);
    status = Bridge().close(call.env(), call.ref(api_));
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(vm_.waitFor([&] { return vm_.attachedThreadCount() == 1; }, std::chrono::milliseconds(kWaitMs)))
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

std::vector<TracedLine> EventFixture::TraceLines() const {
  std::vector<TracedLine> lines;
  const int count = lumtrace_ctl_line_count();
  for (int i = 0; i < count; ++i) {
    char component[64] = {};
    char text[512] = {};
    if (lumtrace_ctl_get_line(i, component, sizeof component, text, sizeof text) == 0) break;
    lines.push_back({component, text});
  }
  return lines;
}

TracedLine EventFixture::MessageLine(const PostedRecord& posted) {
  char text[64];
  snprintf(text, sizeof text, "API Message %d - %d.", static_cast<int>(static_cast<int32_t>(posted.wparam)),
           static_cast<int>(static_cast<int32_t>(reinterpret_cast<uintptr_t>(posted.address))));
  return {"LUMAPIJ", text};
}
