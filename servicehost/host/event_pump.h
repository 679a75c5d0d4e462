// The host's event window and the thread that pumps it. For each event record the service posts, the
// pump copies the bytes the bridge would read (event_span.h), hands the original back to the service at
// once and gives the copy, with its wParam, to the sink, in the order the service posted them. The sink
// may keep what it is given: `flush` is called whenever the window's queue has been emptied (and before
// Flush returns), so that records that came together go out together.
#ifndef SERVICEHOST_HOST_EVENT_PUMP_H
#define SERVICEHOST_HOST_EVENT_PUMP_H

#include <windows.h>

#include <stdint.h>

#include <functional>
#include <vector>

namespace servicehost {

class EventPump {
 public:
  // `origin` is the service's record (its address), already handed back; `record` the copy's bytes.
  using Sink = std::function<void(uint64_t wparam, uint64_t origin, const uint8_t* record, size_t length)>;
  using FreeRecord = int(WINAPI*)(void* record);

  // Starts the thread and makes the window; false when either failed.
  bool Start(Sink sink, std::function<void()> flush, FreeRecord freeRecord);
  HWND window() const { return window_; }
  // Returns when every record posted before the call has gone to the sink.
  void Flush();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Pump(HANDLE ready);

  HWND window_ = nullptr;
  Sink sink_;
  std::function<void()> flush_;
  FreeRecord freeRecord_ = nullptr;
};

}  // namespace servicehost

#endif  // SERVICEHOST_HOST_EVENT_PUMP_H
