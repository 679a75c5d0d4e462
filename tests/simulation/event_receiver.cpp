#include "event_receiver.h"

#include <stdint.h>

#include <algorithm>

#include "service_api.h"

namespace {

constexpr UINT kStopMessage = WM_USER + 4242;
constexpr const char* kClassName = "SimulationTestReceiver";

uint32_t U32(const uint8_t* bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The end of the zero-terminated UTF-16 text at `offset`, terminator included.
size_t TextEnd(const uint8_t* bytes, size_t offset) {
  while (bytes[offset] != 0 || bytes[offset + 1] != 0) offset += 2;
  return offset + 2;
}

}  // namespace

size_t DocumentedRecordSize(const void* address) {
  const uint8_t* bytes = static_cast<const uint8_t*>(address);
  switch (U32(bytes, 0)) {
    case 257: case 272: case 275: case 276: case 283:
      return TextEnd(bytes, 24);
    case 262:
      return TextEnd(bytes, 56);
    case 274:
      return 36;
    case 277:
      return 40;
    case 301:
      return 32 + 256 * static_cast<size_t>(std::min<uint32_t>(U32(bytes, 24), 10));
    case 302:
      return 168;
    case 303:
      return 174;
    default:
      return 24;
  }
}

EventReceiver::EventReceiver() : thread_([this] { Run(); }) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return started_; });
}

EventReceiver::~EventReceiver() {
  if (window_ != nullptr) PostMessageA(window_, kStopMessage, 0, 0);
  thread_.join();
}

std::vector<RecordView> EventReceiver::Records() {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

bool EventReceiver::WaitFor(const std::function<bool(const std::vector<RecordView>&)>& done,
                            std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return done(records_); });
}

void EventReceiver::Run() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);  // fails harmlessly once the class exists
  const HWND window = CreateWindowExA(0, kClassName, "simulation test", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      nullptr, nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    window_ = window;
    started_ = true;
  }
  changed_.notify_all();
  if (window == nullptr) return;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0 && message.message != kStopMessage) {
    if (message.message != EVENT_MESSAGE || message.lParam == 0) {
      DispatchMessageA(&message);
      continue;
    }
    const void* address = reinterpret_cast<const void*>(message.lParam);
    RecordView record(address, DocumentedRecordSize(address));
    eFreeEventMemory(const_cast<void*>(address));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      records_.push_back(std::move(record));
    }
    changed_.notify_all();
  }
  // What is still queued goes back too, as the bridge's thread does it.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == EVENT_MESSAGE && message.lParam != 0) eFreeEventMemory(reinterpret_cast<void*>(message.lParam));
  }
  DestroyWindow(window);
}
