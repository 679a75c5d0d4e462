// A thread with a hidden window that takes what the stand-in posts, as the bridge's event thread would:
// each record is copied (as far as its documented layout reaches) and handed back with eFreeEventMemory.
#ifndef TESTS_SIMULATION_EVENT_RECEIVER_H
#define TESTS_SIMULATION_EVENT_RECEIVER_H

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "record_view.h"

class EventReceiver {
 public:
  EventReceiver();
  ~EventReceiver();
  EventReceiver(const EventReceiver&) = delete;
  EventReceiver& operator=(const EventReceiver&) = delete;

  HWND window() const { return window_; }
  // The records taken so far, in the order they came.
  std::vector<RecordView> Records();
  // Waits (bounded only against a hang) until `done` holds for the records taken so far.
  bool WaitFor(const std::function<bool(const std::vector<RecordView>&)>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  HWND window_ = nullptr;
  std::vector<RecordView> records_;
  std::thread thread_;
};

// How many bytes the record at `address` holds by the layout of its type: the header, and for the
// events that carry more, their payload up to the end of their text or their last adapter name.
size_t DocumentedRecordSize(const void* address);

#endif  // TESTS_SIMULATION_EVENT_RECEIVER_H
