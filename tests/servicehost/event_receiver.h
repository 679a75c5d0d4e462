// A window on a thread of its own that takes the proxy's events as the bridge does: each record read
// and handed back with eFreeEventMemory, in the order they arrive. It can be held, so that records
// queue up, and it hands back whatever is still queued when it ends, as the bridge's close does.
#ifndef LUMAPIJ_TESTS_SERVICEHOST_EVENT_RECEIVER_H
#define LUMAPIJ_TESTS_SERVICEHOST_EVENT_RECEIVER_H

#include <windows.h>

#include <stdint.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

struct ReceivedEvent {
  uint64_t wparam;
  std::vector<uint8_t> bytes;  // as many as the record expected in that place has
  uintptr_t address;           // the record's address, as the bridge would trace it
};

class EventReceiver {
 public:
  EventReceiver();
  ~EventReceiver();
  HWND window() const { return window_; }

  // The lengths of the records to come, in order: each arriving record is read that far.
  void ExpectLengths(const std::vector<size_t>& lengths);
  void Hold(bool hold);
  // Each record taken from now on gets one byte written just past what was read of it, as a faulty
  // reader would, before it is handed back.
  void Overrun(bool overrun);
  bool WaitForCount(size_t count, int milliseconds);
  std::vector<ReceivedEvent> Received();
  size_t Count();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Take(WPARAM wParam, LPARAM lParam);
  void Loop(HANDLE ready);

  std::thread thread_;
  HWND window_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool hold_ = false;
  bool overrun_ = false;
  bool stop_ = false;
  std::deque<size_t> lengths_;
  std::vector<ReceivedEvent> received_;
};

#endif  // LUMAPIJ_TESTS_SERVICEHOST_EVENT_RECEIVER_H
