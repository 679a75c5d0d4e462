// Threads, windows and their message queues: who receives what, in which order, and what fails.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "test_support.h"

namespace win32emu_test {
namespace {

struct ProcedureCall {
  DWORD thread;
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// What the test window procedure saw of the messages these tests send (the creation messages are
// the window class tests' concern); it answers them with lParam + 1.
std::mutex callsMutex;
std::vector<ProcedureCall> calls;

LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < WM_USER && message != WM_TIMER && message != WM_DESTROY && message != WM_NCDESTROY) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  std::lock_guard<std::mutex> lock(callsMutex);
  calls.push_back({GetCurrentThreadId(), window, message, wParam, lParam});
  return lParam + 1;
}

std::vector<ProcedureCall> TakeCalls() {
  std::lock_guard<std::mutex> lock(callsMutex);
  return std::exchange(calls, {});
}

const char kClassName[] = "Win32EmuQueueTestClass";

class MessageQueueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.hInstance = nullptr;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&windowClass), 0) << GetLastError();
  }

  void SetUp() override { TakeCalls(); }

  // A hidden window of the calling thread.
  static HWND NewWindow() {
    HWND window = CreateWindowExA(0, kClassName, "test window", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                  nullptr);
    EXPECT_NE(window, nullptr) << GetLastError();
    return window;
  }

  // Drops whatever a test left in the calling thread's queue.
  void TearDown() override {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
};

// Several threads post to one receiver at once; each poster's messages arrive in the order it posted
// them, none is lost or doubled.
TEST_F(MessageQueueTest, MessagesFromSeveralPostersArriveInEachPostersOrder) {
  HWND window = NewWindow();
  const DWORD receiver = GetCurrentThreadId();
  struct Target {
    const char* name;
    bool toWindow;
  };
  for (const Target& target : {Target{"window", true}, Target{"thread", false}}) {
    SCOPED_TRACE(target.name);
    constexpr int kPosters = 4;
    constexpr int kPerPoster = 500;
    std::vector<std::thread> posters;
    for (int poster = 0; poster < kPosters; ++poster) {
      posters.emplace_back([=] {
        for (int sequence = 0; sequence < kPerPoster; ++sequence) {
          const BOOL posted = target.toWindow ? PostMessageA(window, WM_USER + 1, poster, sequence)
                                              : PostThreadMessageA(receiver, WM_USER + 1, poster, sequence);
          ASSERT_TRUE(posted) << GetLastError();
        }
      });
    }
    std::vector<int> nextSequence(kPosters, 0);
    for (int received = 0; received < kPosters * kPerPoster; ++received) {
      MSG message;
      ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
      ASSERT_EQ(message.message, static_cast<UINT>(WM_USER + 1));
      EXPECT_EQ(message.hwnd, target.toWindow ? window : nullptr);
      const int poster = static_cast<int>(message.wParam);
      ASSERT_LT(poster, kPosters);
      ASSERT_EQ(message.lParam, nextSequence[poster]) << "poster " << poster;
      ++nextSequence[poster];
    }
    for (auto& poster : posters) poster.join();
    MSG extra;
    EXPECT_FALSE(PeekMessageA(&extra, nullptr, 0, 0, PM_REMOVE));
  }
  EXPECT_TRUE(DestroyWindow(window));
}

// A window's messages go to the queue of the thread that created it, never to the poster's.
TEST_F(MessageQueueTest, WindowMessagesReachOnlyTheOwnerThread) {
  CreateMessageQueue();
  HANDLE ready = NewEvent(true, false);
  ScopedHandle readyHandle(ready);
  std::atomic<HWND> ownerWindow{nullptr};
  MSG received{};
  LRESULT dispatchResult = 0;
  WinThread owner([&]() -> unsigned {
    ownerWindow = NewWindow();
    SetEvent(ready);
    if (GetMessageA(&received, nullptr, 0, 0) != 1) return 1;
    dispatchResult = DispatchMessageA(&received);
    return 0;
  });
  ASSERT_EQ(WaitForSingleObject(ready, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(PostMessageA(ownerWindow, WM_USER + 2, 7, 40));
  ASSERT_EQ(WaitForSingleObject(owner.handle(), INFINITE), WAIT_OBJECT_0);

  DWORD exitCode = 0;
  ASSERT_TRUE(GetExitCodeThread(owner.handle(), &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(received.hwnd, ownerWindow.load());
  EXPECT_EQ(received.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_EQ(received.wParam, 7u);
  EXPECT_EQ(received.lParam, 40);
  EXPECT_EQ(dispatchResult, 41);
  const auto procedureCalls = TakeCalls();
  ASSERT_GE(procedureCalls.size(), 1u);
  EXPECT_EQ(procedureCalls.front().thread, owner.id());
  MSG stray;
  EXPECT_FALSE(PeekMessageA(&stray, nullptr, 0, 0, PM_REMOVE)) << "the poster's own queue got the message";
}

TEST_F(MessageQueueTest, PostThreadMessageReachesAThreadWithAQueueOnly) {
  HANDLE queueReady = NewEvent(true, false);
  HANDLE mayCreateQueue = NewEvent(true, false);
  ScopedHandle closeQueueReady(queueReady), closeMayCreate(mayCreateQueue);
  MSG received{};
  WinThread receiver([&]() -> unsigned {
    WaitForSingleObject(mayCreateQueue, INFINITE);
    CreateMessageQueue();
    SetEvent(queueReady);
    return GetMessageA(&received, nullptr, 0, 0) == 1 ? 0 : 1;
  });
  // The thread exists but has made no windowing call yet, so it has no queue: Windows refuses the post.
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageA(receiver.id(), WM_USER + 3, 1, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));

  SetEvent(mayCreateQueue);
  ASSERT_EQ(WaitForSingleObject(queueReady, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(PostThreadMessageA(receiver.id(), WM_USER + 3, 1, 2)) << GetLastError();
  ASSERT_EQ(WaitForSingleObject(receiver.handle(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(received.hwnd, nullptr);
  EXPECT_EQ(received.message, static_cast<UINT>(WM_USER + 3));
  EXPECT_EQ(received.wParam, 1u);
  EXPECT_EQ(received.lParam, 2);

  // The thread has ended (its handle is still open): its queue is gone.
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageA(receiver.id(), WM_USER + 3, 1, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST_F(MessageQueueTest, PostThreadMessageToAnIdThatNeverExistedFails) {
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageA(0x7FFFFFF0, WM_USER, 0, 0));
  // Windows documents ERROR_INVALID_THREAD_ID; Wine reports ERROR_INVALID_PARAMETER for such an id.
  const DWORD error = GetLastError();
  EXPECT_TRUE(error == ERROR_INVALID_THREAD_ID || error == ERROR_INVALID_PARAMETER) << error;
}

TEST_F(MessageQueueTest, QuitEndsGetMessageAfterTheMessagesPostedBeforeIt) {
  const DWORD self = GetCurrentThreadId();
  CreateMessageQueue();
  ASSERT_TRUE(PostThreadMessageA(self, WM_USER + 4, 0, 0));
  ASSERT_TRUE(PostThreadMessageA(self, WM_QUIT, 9, 0));
  ASSERT_TRUE(PostThreadMessageA(self, WM_USER + 5, 0, 0));
  MSG message;
  EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 4));
  EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), 0);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 9u);
  EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 5));
}

TEST_F(MessageQueueTest, QuitPostedFromAnotherThreadWakesABlockedGetMessage) {
  HANDLE ready = NewEvent(true, false);
  ScopedHandle closeReady(ready);
  BOOL result = -2;
  WinThread loop([&]() -> unsigned {
    CreateMessageQueue();
    SetEvent(ready);
    MSG message;
    result = GetMessageA(&message, nullptr, 0, 0);
    return message.message;
  });
  ASSERT_EQ(WaitForSingleObject(ready, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(PostThreadMessageA(loop.id(), WM_QUIT, 0, 0));
  ASSERT_EQ(WaitForSingleObject(loop.handle(), INFINITE), WAIT_OBJECT_0);
  DWORD lastMessage = 0;
  ASSERT_TRUE(GetExitCodeThread(loop.handle(), &lastMessage));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lastMessage, static_cast<DWORD>(WM_QUIT));
}

TEST_F(MessageQueueTest, GetMessageWithAnInvalidWindowFilterFails) {
  MSG message;
  SetLastError(0);
  EXPECT_EQ(GetMessageA(&message, NoSuchWindow(), 0, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageQueueTest, PeekMessageLeavesOrTakesTheOldestMessage) {
  const DWORD self = GetCurrentThreadId();
  CreateMessageQueue();
  ASSERT_TRUE(PostThreadMessageA(self, WM_USER + 6, 1, 0));
  ASSERT_TRUE(PostThreadMessageA(self, WM_USER + 7, 2, 0));
  MSG message;
  struct Step {
    UINT removal;
    UINT expected;
  };
  const Step steps[] = {{PM_NOREMOVE, WM_USER + 6}, {PM_NOREMOVE, WM_USER + 6}, {PM_REMOVE, WM_USER + 6},
                        {PM_NOREMOVE, WM_USER + 7}, {PM_REMOVE, WM_USER + 7}};
  for (const Step& step : steps) {
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, step.removal));
    EXPECT_EQ(message.message, step.expected);
  }
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, PostMessageToNoWindowPostsToTheCallingThread) {
  CreateMessageQueue();
  ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 8, 3, 4));
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.hwnd, nullptr);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 8));
}

TEST_F(MessageQueueTest, DispatchCallsTheWindowProcedureWithTheMessage) {
  HWND window = NewWindow();
  MSG message{};
  message.hwnd = window;
  message.message = WM_USER + 9;
  message.wParam = 5;
  message.lParam = 99;
  EXPECT_EQ(DispatchMessageA(&message), 100);
  const auto procedureCalls = TakeCalls();
  ASSERT_EQ(procedureCalls.size(), 1u);
  EXPECT_EQ(procedureCalls[0].thread, GetCurrentThreadId());
  EXPECT_EQ(procedureCalls[0].window, window);
  EXPECT_EQ(procedureCalls[0].message, static_cast<UINT>(WM_USER + 9));
  EXPECT_EQ(procedureCalls[0].wParam, 5u);
  EXPECT_EQ(procedureCalls[0].lParam, 99);

  // A timer message without a callback is an ordinary message for the procedure.
  message.message = WM_TIMER;
  message.lParam = 0;
  EXPECT_EQ(DispatchMessageA(&message), 1);
  EXPECT_EQ(TakeCalls().size(), 1u);
  EXPECT_TRUE(DestroyWindow(window));
}

TEST_F(MessageQueueTest, DispatchWithoutAProcedureToCallReturnsZero) {
  HANDLE ready = NewEvent(true, false), done = NewEvent(true, false);
  ScopedHandle closeReady(ready), closeDone(done);
  std::atomic<HWND> otherWindow{nullptr};
  WinThread other([&]() -> unsigned {
    otherWindow = NewWindow();
    SetEvent(ready);
    WaitForSingleObject(done, INFINITE);
    return 0;
  });
  ASSERT_EQ(WaitForSingleObject(ready, INFINITE), WAIT_OBJECT_0);
  struct Case {
    const char* name;
    HWND window;
    DWORD error;  // 0: no error is set
  };
  const Case cases[] = {
      {"thread message", nullptr, 0},
      {"no such window", NoSuchWindow(), ERROR_INVALID_WINDOW_HANDLE},
      {"window of another thread", otherWindow, ERROR_MESSAGE_SYNC_ONLY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MSG message{};
    message.hwnd = c.window;
    message.message = WM_USER + 10;
    SetLastError(0);
    EXPECT_EQ(DispatchMessageA(&message), 0);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_TRUE(TakeCalls().empty());
  }
  SetEvent(done);
}

TEST_F(MessageQueueTest, SendMessageCallsTheProcedureOfAWindowOfTheCallingThread) {
  HWND window = NewWindow();
  EXPECT_EQ(SendMessageA(window, WM_USER + 11, 1, 10), 11);
  const auto procedureCalls = TakeCalls();
  ASSERT_EQ(procedureCalls.size(), 1u);
  EXPECT_EQ(procedureCalls[0].message, static_cast<UINT>(WM_USER + 11));
  MSG queued;
  EXPECT_FALSE(PeekMessageA(&queued, nullptr, 0, 0, PM_NOREMOVE)) << "a sent message is not queued";
  EXPECT_TRUE(DestroyWindow(window));
}

TEST_F(MessageQueueTest, DestroyWindowTellsTheProcedureAndDropsQueuedMessages) {
  HWND window = NewWindow();
  ASSERT_TRUE(PostMessageA(window, WM_USER + 12, 0, 0));
  ASSERT_TRUE(DestroyWindow(window));
  const auto procedureCalls = TakeCalls();
  ASSERT_FALSE(procedureCalls.empty());
  EXPECT_EQ(procedureCalls.front().message, static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(procedureCalls.front().window, window);
  EXPECT_FALSE(IsWindow(window));
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "the destroyed window's message stayed";
  SetLastError(0);
  EXPECT_FALSE(PostMessageA(window, WM_USER + 12, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageQueueTest, DefaultProcedureDestroysAWindowOnClose) {
  HWND window = NewWindow();
  EXPECT_EQ(DefWindowProcA(window, WM_USER, 1, 2), 0);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(MessageQueueTest, AnotherThreadCannotDestroyAWindow) {
  HWND window = NewWindow();
  BOOL destroyed = TRUE;
  DWORD error = 0;
  WinThread other([&]() -> unsigned {
    SetLastError(0);
    destroyed = DestroyWindow(window);
    error = GetLastError();
    return 0;
  });
  ASSERT_EQ(WaitForSingleObject(other.handle(), INFINITE), WAIT_OBJECT_0);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(DestroyWindow(window));
}

// When a thread ends, Windows destroys its windows; posting to them fails afterwards.
TEST_F(MessageQueueTest, PostingToAWindowWhoseThreadHasEndedFails) {
  HWND window = nullptr;
  {
    WinThread owner([&]() -> unsigned {
      window = NewWindow();
      return 0;
    });
    ASSERT_EQ(WaitForSingleObject(owner.handle(), INFINITE), WAIT_OBJECT_0);
  }
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindow(window));
  SetLastError(0);
  EXPECT_FALSE(PostMessageA(window, WM_USER + 13, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_TRUE(TakeCalls().empty()) << "no message reaches the procedure of a window destroyed with its thread";
}

}  // namespace
}  // namespace win32emu_test
