// The host's event window and the thread that pumps it. For each event record the service posts, the
// pump gives the sink the bytes the bridge would read (event_span.h), with its wParam, in the order the
// service posted them, and hands the record back to the service at once: the sink copies what it keeps.
// `flush` is called whenever the window's queue has been emptied (and before
// Flush returns), so that records that came together go out together.
//
// The loop may end by itself, as the bridge's may in-process: a WM_QUIT reaching the window, or
// GetMessage failing. Then, on the pump's thread, what the sink holds is flushed, the queued records
// (never copied) are handed back, `ended` runs (the host closes its service session there), records the
// service posted meanwhile are handed back too, and the window is destroyed, so that later posts fail.
// Start makes a new thread and window after that.
#ifndef SERVICEHOST_HOST_EVENT_PUMP_H
#define SERVICEHOST_HOST_EVENT_PUMP_H

#include <windows.h>

#include <stdint.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace servicehost {

class EventPump {
 public:
  // `origin` is the service's record (its address); `record` its bytes, valid only during the call.
  using Sink = std::function<void(uint64_t wparam, uint64_t origin, const uint8_t* record, size_t length)>;
  using FreeRecord = int(WINAPI*)(void* record);

  // What the pump calls; set once, before the first Start.
  void Configure(Sink sink, std::function<void()> flush, std::function<void()> ended, FreeRecord freeRecord);
  // Makes the thread and the window when none runs, waiting first for one that is ending to finish;
  // false when either could not be made.
  bool Start();
  // The window of the running loop; null when none runs.
  HWND window();
  // Returns when every record posted before the call has gone to the sink, or at once when no loop runs.
  void Flush();

 private:
  enum class State { STOPPED, RUNNING, ENDING };
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Pump(HANDLE ready);
  // Hands back the records still queued on the pump's thread and answers its flush messages.
  void Drain();

  Sink sink_;
  std::function<void()> flush_;
  std::function<void()> ended_;
  FreeRecord freeRecord_ = nullptr;

  std::mutex mutex_;  // the state and the window
  std::condition_variable stopped_;
  State state_ = State::STOPPED;
  HWND window_ = nullptr;
};

}  // namespace servicehost

#endif  // SERVICEHOST_HOST_EVENT_PUMP_H
