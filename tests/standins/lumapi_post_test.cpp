// Events posted by the stand-in reach the event window of another thread, which takes them with
// GetMessageA, as the bridge's event thread does.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lumapi_control.h"
#include "service_api.h"
#include "test_window.h"

namespace {

// Tells the receiving thread to end its loop.
constexpr UINT kStopMessage = WM_USER + 777;

struct Received {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  std::vector<unsigned char> bytes;  // what the record held when it arrived (EVENT_MESSAGE only)
};

// A thread that owns a window, takes every message with GetMessageA and hands event records back.
class ReceivingThread {
 public:
  explicit ReceivingThread(size_t recordSize) : recordSize_(recordSize), thread_([this] { Run(); }) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return started_; });
  }
  ~ReceivingThread() {
    if (thread_.joinable()) Stop();
  }

  HWND window() const { return window_; }
  uint32_t threadId() const { return threadId_; }
  // Ends the thread (its window goes with it) and returns what it took, in order.
  std::vector<Received> Stop() {
    PostMessageA(window_, kStopMessage, 0, 0);
    thread_.join();
    return received_;
  }

 private:
  void Run() {
    TestWindow window;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      window_ = window.handle();
      threadId_ = static_cast<uint32_t>(GetCurrentThreadId());
      started_ = true;
    }
    ready_.notify_all();
    if (window.handle() == nullptr) return;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      if (message.message == kStopMessage) break;
      if (message.message < WM_USER) {
        DispatchMessageA(&message);
        continue;
      }
      Received got{message.hwnd, message.message, message.wParam, message.lParam, {}};
      if (message.message == EVENT_MESSAGE && message.lParam != 0) {
        const unsigned char* record = reinterpret_cast<const unsigned char*>(message.lParam);
        got.bytes.assign(record, record + recordSize_);
        eFreeEventMemory(reinterpret_cast<void*>(message.lParam));
      }
      received_.push_back(std::move(got));
    }
  }

  const size_t recordSize_;
  std::mutex mutex_;
  std::condition_variable ready_;
  bool started_ = false;
  HWND window_ = nullptr;
  uint32_t threadId_ = 0;
  std::vector<Received> received_;
  std::thread thread_;
};

class LumapiPost : public ::testing::Test {
 protected:
  void SetUp() override { lumapi_ctl_reset(); }
  void TearDown() override {
    eCloseApi();
    lumapi_ctl_reset();
  }
};

TEST_F(LumapiPost, EventsReachTheWindowOfTheOpeningThread) {
  const std::vector<unsigned char> first = {0x10, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
  const std::vector<unsigned char> second = {0x20, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  ReceivingThread receiver(first.size());
  ASSERT_NE(receiver.window(), nullptr);
  int value = OPEN_API_VALUE;
  EXPECT_EQ(eOpenApi(receiver.window(), &value), 0);
  EXPECT_EQ(lumapi_ctl_event_window(), receiver.window());
  EXPECT_EQ(lumapi_ctl_open_value(), OPEN_API_VALUE);

  const int firstId = lumapi_ctl_post_event(5, first.data(), first.size());
  int secondId = 0;
  std::thread poster([&] { secondId = lumapi_ctl_post_event(6, second.data(), second.size()); });
  poster.join();
  ASSERT_GT(firstId, 0);
  ASSERT_GT(secondId, 0);
  EXPECT_EQ(lumapi_ctl_post_message(WM_USER + 3, 9, 0), 1);  // a null record
  ASSERT_EQ(lumapi_ctl_wait_all_freed(30000), 1);
  const uint32_t receiverThread = receiver.threadId();
  const HWND window = receiver.window();
  const std::vector<Received> received = receiver.Stop();

  ASSERT_EQ(received.size(), 3u);
  const struct {
    UINT message;
    WPARAM wparam;
    const void* record;
    std::vector<unsigned char> bytes;
  } expected[] = {
      {EVENT_MESSAGE, 5, lumapi_ctl_record_address(firstId), first},
      {EVENT_MESSAGE, 6, lumapi_ctl_record_address(secondId), second},
      {WM_USER + 3, 9, nullptr, {}},
  };
  for (size_t i = 0; i < received.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(received[i].window, window);
    EXPECT_EQ(received[i].message, expected[i].message);
    EXPECT_EQ(received[i].wparam, expected[i].wparam);
    EXPECT_EQ(reinterpret_cast<const void*>(received[i].lparam), expected[i].record);
    EXPECT_EQ(received[i].bytes, expected[i].bytes);
  }
  lumapi_ledger ledger;
  lumapi_ctl_ledger(&ledger);
  EXPECT_EQ(ledger.posted, 2);
  EXPECT_EQ(ledger.freed_once, 2);
  EXPECT_EQ(ledger.unknown_frees, 0);

  // The receiver's hand-backs are logged on its own thread.
  int freesOnReceiver = 0;
  for (int i = 0; i < lumapi_ctl_call_count(); ++i) {
    lumapi_call call;
    ASSERT_EQ(lumapi_ctl_get_call(i, &call), 1);
    if (std::string(call.operation) == "eFreeEventMemory" && call.thread_id == receiverThread) ++freesOnReceiver;
  }
  EXPECT_EQ(freesOnReceiver, 2);
}

TEST_F(LumapiPost, CloseForgetsTheWindow) {
  ReceivingThread receiver(0);
  int value = 1;
  eOpenApi(receiver.window(), &value);
  EXPECT_EQ(lumapi_ctl_open_value(), 1);
  eCloseApi();
  EXPECT_EQ(lumapi_ctl_event_window(), nullptr);
  const unsigned char byte = 1;
  EXPECT_EQ(lumapi_ctl_post_event(1, &byte, 1), 0);
  EXPECT_TRUE(receiver.Stop().empty());
}

}  // namespace
