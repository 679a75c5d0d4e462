// The hidden event window: made again in every session of a process with the class registered by the
// first, and a procedure that passes event messages to the dispatcher and everything else to
// DefWindowProcA.
#include <windows.h>

#include <gtest/gtest.h>

#include "bridge_harness.h"
#include "events/event_window.h"
#include "service_api.h"

namespace {

class EventWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { lumapi_ctl_reset(); }
  void TearDown() override {
    for (HWND window : windows_) {
      if (IsWindow(window)) DestroyWindow(window);
    }
    EXPECT_TRUE(bridge_test::EveryRecordHandedBackOnce());
    lumapi_ctl_reset();
  }
  HWND MakeWindow() {
    const HWND window = CreateEventWindow(nullptr);
    if (window != nullptr) windows_.push_back(window);
    return window;
  }

 private:
  std::vector<HWND> windows_;
};

// While a session's window exists the class is registered; the next session's registration fails and
// its window is still made.
TEST_F(EventWindowTest, EverySessionGetsAWindowThoughTheClassIsRegisteredOnce) {
  const HWND first = MakeWindow();
  ASSERT_NE(nullptr, first);
  const HWND second = MakeWindow();
  ASSERT_NE(nullptr, second);
  EXPECT_NE(first, second);

  WNDCLASSA again = {};
  again.lpfnWndProc = DefWindowProcA;
  again.lpszClassName = EVENT_WINDOW_CLASS;
  EXPECT_EQ(0, RegisterClassA(&again));
  EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS), GetLastError());
  EXPECT_NE(nullptr, MakeWindow()) << "and a third";
}

bool ClassRegistered() {
  const HWND probe = CreateWindowExA(0, EVENT_WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                     nullptr);
  if (probe == nullptr) return false;
  DestroyWindow(probe);
  return true;
}

// A library's classes outlive it on Windows, so the last window of the class takes the class with it;
// an earlier session's window going while a later one lives leaves the class to the later one.
TEST_F(EventWindowTest, TheLastWindowOfTheClassUnregistersIt) {
  const HWND earlier = MakeWindow();
  const HWND later = MakeWindow();
  ASSERT_NE(nullptr, earlier);
  ASSERT_NE(nullptr, later);
  DestroyEventWindow(earlier, nullptr);
  EXPECT_FALSE(IsWindow(earlier));
  EXPECT_TRUE(ClassRegistered()) << "unregistered while another session's window uses it";
  DestroyEventWindow(later, nullptr);
  EXPECT_FALSE(IsWindow(later));
  EXPECT_FALSE(ClassRegistered()) << "the last window left its class registered";
  EXPECT_NE(nullptr, MakeWindow()) << "and the next session registers it again";
}

// WM_CLOSE shows whose answer it was: DefWindowProcA destroys the window.
TEST_F(EventWindowTest, OtherMessagesGoToDefWindowProc) {
  const HWND window = MakeWindow();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(DefWindowProcA(window, WM_USER + 7, 3, 4), EventWindowProc(window, WM_USER + 7, 3, 4));
  EXPECT_TRUE(IsWindow(window));
  EventWindowProc(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
}

// What the event thread's end relies on: a destroyed window takes its queued messages with it, and a
// later post to it fails, so the service keeps that record.
TEST_F(EventWindowTest, ADestroyedWindowDropsItsQueuedMessagesAndRefusesPosts) {
  const HWND window = MakeWindow();
  ASSERT_NE(nullptr, window);
  ASSERT_TRUE(PostMessageA(window, EVENT_MESSAGE, 1, 0));
  ASSERT_TRUE(DestroyWindow(window));
  MSG message = {};
  EXPECT_FALSE(PeekMessageA(&message, nullptr, EVENT_MESSAGE, EVENT_MESSAGE, PM_REMOVE));
  EXPECT_FALSE(PostMessageA(window, EVENT_MESSAGE, 1, 0));
}

TEST_F(EventWindowTest, AnEventMessageWithoutARecordIsAnsweredWithOne) {
  const HWND window = MakeWindow();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(1, EventWindowProc(window, EVENT_MESSAGE, 1, 0));
  EXPECT_EQ(0, lumapi_ctl_count_calls("eFreeEventMemory"));
}

// Posted to the window and dispatched by its class's procedure: on a thread without a session the event
// is refused, and its record handed back.
TEST_F(EventWindowTest, AnEventDispatchedOutsideASessionIsHandedBack) {
  const HWND window = MakeWindow();
  ASSERT_NE(nullptr, window);
  int openValue = OPEN_API_VALUE;
  ASSERT_EQ(0, eOpenApi(window, &openValue));  // the service now posts to this window
  const int record = bridge_test::PostEvent(bridge_test::RecordBytes(279).Param(1, 1));
  ASSERT_NE(0, record);
  MSG message = {};
  ASSERT_TRUE(PeekMessageA(&message, window, EVENT_MESSAGE, EVENT_MESSAGE, PM_REMOVE));
  ASSERT_EQ(window, message.hwnd);
  ASSERT_EQ(static_cast<UINT>(EVENT_MESSAGE), message.message);
  EXPECT_EQ(1, DispatchMessageA(&message));
  EXPECT_EQ(1, lumapi_ctl_freed_count(record));
  eCloseApi();
}

}  // namespace
