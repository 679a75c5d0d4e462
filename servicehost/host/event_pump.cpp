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
  size_t span = 0;
  std::vector<uint8_t> copy;
  if (MeasureEventRecord(record, MAX_EVENT_RECORD_BYTES, &span)) {
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    copy.assign(bytes, bytes + span);
  }
  g_pump->freeRecord_(record);
  if (!copy.empty()) {
    g_pump->sink_(static_cast<uint64_t>(wParam), static_cast<uint64_t>(reinterpret_cast<uintptr_t>(record)),
                  copy.data(), copy.size());
  }
  return 1;
}

bool EventPump::Start(Sink sink, std::function<void()> flush, FreeRecord freeRecord) {
  sink_ = std::move(sink);
  flush_ = std::move(flush);
  freeRecord_ = freeRecord;
  g_pump = this;
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (ready == nullptr) return false;
  std::thread([this, ready] { Pump(ready); }).detach();
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
  return window_ != nullptr;
}

void EventPump::Pump(HANDLE ready) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);
  window_ = CreateWindowExA(0, kWindowClass, kWindowClass, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  SetEvent(ready);
  if (window_ == nullptr) return;
  // What is queued is taken in one go (a bounded one) before the sink flushes it to the channel.
  constexpr int kBatch = 256;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    DispatchMessageA(&message);
    for (int n = 1; n < kBatch && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++n) {
      if (message.message == WM_QUIT) return;
      DispatchMessageA(&message);
    }
    flush_();
  }
}

void EventPump::Flush() {
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (done == nullptr) return;
  if (PostMessageA(window_, kFlushMessage, 0, reinterpret_cast<LPARAM>(done))) WaitForSingleObject(done, INFINITE);
  CloseHandle(done);
}

}  // namespace servicehost
