#include "event_pump.h"

#include <thread>

#include "channel/frame.h"
#include "events/event_span.h"
#include "service/service_api.h"

namespace servicehost {

namespace {

// A message to the pump's own window: lParam is an event to set once everything before it was handled.
constexpr UINT kFlushMessage = WM_USER + 17;
constexpr char kWindowClass[] = "lumapihost events";

EventPump* g_pump = nullptr;  // the host has one pump

}  // namespace

LRESULT CALLBACK EventPump::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kFlushMessage) {
    g_pump->flush_();
    SetEvent(reinterpret_cast<HANDLE>(lParam));
    return 0;
  }
  if (message != EVENT_MESSAGE || g_pump == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  void* record = reinterpret_cast<void*>(lParam);
  if (record == nullptr) return 0;  // nothing to read and nothing to hand back, as in the bridge
  // The sink copies what the bridge would read straight from the service's record; the record is
  // handed back right after, measured or not.
  size_t span = 0;
  if (MeasureEventRecord(record, MAX_EVENT_RECORD_BYTES, &span)) {
    g_pump->sink_(static_cast<uint64_t>(wParam), static_cast<uint64_t>(reinterpret_cast<uintptr_t>(record)),
                  static_cast<const uint8_t*>(record), span);
  }
  g_pump->freeRecord_(record);
  return 1;
}

void EventPump::Configure(Sink sink, std::function<void()> flush, std::function<void()> ended, FreeRecord freeRecord) {
  sink_ = std::move(sink);
  flush_ = std::move(flush);
  ended_ = std::move(ended);
  freeRecord_ = freeRecord;
  g_pump = this;
}

bool EventPump::Start() {
  std::unique_lock<std::mutex> lock(mutex_);
  stopped_.wait(lock, [this] { return state_ != State::ENDING; });
  if (state_ == State::RUNNING) return true;
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (ready == nullptr) return false;
  window_ = nullptr;
  std::thread([this, ready] { Pump(ready); }).detach();
  lock.unlock();
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
  lock.lock();
  return state_ == State::RUNNING;
}

HWND EventPump::window() {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_ == State::RUNNING ? window_ : nullptr;
}

void EventPump::Drain() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == kFlushMessage) {
      SetEvent(reinterpret_cast<HANDLE>(message.lParam));
    } else if (message.message == EVENT_MESSAGE && message.lParam != 0) {
      freeRecord_(reinterpret_cast<void*>(message.lParam));
    }
  }
}

void EventPump::Pump(HANDLE ready) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);  // fails harmlessly when an earlier loop registered it
  const HWND window =
      CreateWindowExA(0, kWindowClass, kWindowClass, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    window_ = window;
    state_ = window != nullptr ? State::RUNNING : State::STOPPED;
  }
  SetEvent(ready);  // `ready` is the starter's from here on
  if (window == nullptr) return;
  // What is queued is taken in one go (a bounded one) before the sink flushes it to the channel.
  constexpr int kBatch = 256;
  MSG message;
  bool quit = false;
  // The service's records for the pump's own window go to its procedure directly: DispatchMessage would
  // only find the same procedure again, at the cost of a look-up per record.
  const auto handle = [window](const MSG& m) {
    if (m.hwnd == window && m.message == EVENT_MESSAGE) {
      WindowProc(m.hwnd, m.message, m.wParam, m.lParam);
    } else {
      DispatchMessageA(&m);
    }
  };
  while (!quit && GetMessageA(&message, nullptr, 0, 0) > 0) {
    handle(message);
    for (int n = 1; n < kBatch && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++n) {
      if (message.message == WM_QUIT) {
        quit = true;
        break;
      }
      handle(message);
    }
    flush_();
  }
  // The loop ended by itself. What was copied goes out; from the state's change on, Flush posts no
  // more, so that every flush message it posted is answered by a drain below.
  flush_();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = State::ENDING;
  }
  Drain();
  ended_();
  Drain();
  DestroyWindow(window);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    window_ = nullptr;
    state_ = State::STOPPED;
  }
  stopped_.notify_all();
}

void EventPump::Flush() {
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (done == nullptr) return;
  bool posted;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted = state_ == State::RUNNING && PostMessageA(window_, kFlushMessage, 0, reinterpret_cast<LPARAM>(done));
  }
  if (posted) WaitForSingleObject(done, INFINITE);
  CloseHandle(done);
}

}  // namespace servicehost
