#include "event_receiver.h"

#include <chrono>

#include "service/service_api.h"

namespace {

constexpr UINT kStopMessage = WM_USER + 5;
constexpr char kClass[] = "ServiceHostTestReceiver";
EventReceiver* g_receiver = nullptr;

}  // namespace

EventReceiver::EventReceiver() {
  g_receiver = this;
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, ready] { Loop(ready); });
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
}

EventReceiver::~EventReceiver() {
  Hold(false);
  PostMessageA(window_, kStopMessage, 0, 0);
  thread_.join();
  g_receiver = nullptr;
}

LRESULT CALLBACK EventReceiver::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kStopMessage) {
    g_receiver->stop_ = true;
    return 0;
  }
  if (message == EVENT_MESSAGE) {
    g_receiver->Take(wParam, lParam);
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void EventReceiver::Take(WPARAM wParam, LPARAM lParam) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !hold_; });
  size_t length = 0;
  if (!lengths_.empty()) {
    length = lengths_.front();
    lengths_.pop_front();
  }
  uint8_t* record = reinterpret_cast<uint8_t*>(lParam);
  received_.push_back({static_cast<uint64_t>(wParam), std::vector<uint8_t>(record, record + length),
                       static_cast<uintptr_t>(lParam)});
  if (overrun_) record[length] ^= 0xFF;
  lock.unlock();
  eFreeEventMemory(reinterpret_cast<void*>(lParam));
  changed_.notify_all();
}

void EventReceiver::Loop(HANDLE ready) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.lpszClassName = kClass;
  RegisterClassA(&windowClass);
  window_ = CreateWindowExA(0, kClass, kClass, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  SetEvent(ready);
  MSG message;
  while (!stop_ && GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  // What is still queued is handed back, as a closing bridge does.
  while (PeekMessageA(&message, window_, EVENT_MESSAGE, EVENT_MESSAGE, PM_REMOVE)) {
    Take(message.wParam, message.lParam);
  }
  DestroyWindow(window_);
}

void EventReceiver::ExpectLengths(const std::vector<size_t>& lengths) {
  std::lock_guard<std::mutex> lock(mutex_);
  lengths_.insert(lengths_.end(), lengths.begin(), lengths.end());
}

void EventReceiver::Overrun(bool overrun) {
  std::lock_guard<std::mutex> lock(mutex_);
  overrun_ = overrun;
}

void EventReceiver::Hold(bool hold) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = hold;
  }
  changed_.notify_all();
}

bool EventReceiver::WaitForCount(size_t count, int milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return received_.size() >= count; });
}

std::vector<ReceivedEvent> EventReceiver::Received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

size_t EventReceiver::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_.size();
}
