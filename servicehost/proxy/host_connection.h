// The proxy's one service host per process: started at the first call, its channel, the calls in
// flight (matched to their replies by call id, so that several threads wait at once), the events it
// sends on to the bridge's window, and its end. When the host ends, calls in flight and every later
// call return BRIDGE_STATUS_SERVICE_HOST_ENDED until the bridge's eCloseApi lets it go; the next call
// then starts a new host. A host that ended while no session was open is let go by the next eOpenApi.
#ifndef SERVICEHOST_PROXY_HOST_CONNECTION_H
#define SERVICEHOST_PROXY_HOST_CONNECTION_H

#include <windows.h>

#include <stdint.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "channel/frame_channel.h"
#include "channel/operations.h"
#include "platform/host_process.h"
#include "record_copies.h"
#include "service_host_control.h"

namespace servicehost {

class HostConnection {
 public:
  static HostConnection& Get();

  // A call of a forwarded operation: its status, or -9.
  int Call(const OperationRow& row, const uintptr_t* args);
  // eOpenApi: `window` is the bridge's window, where the events go.
  int Open(const OperationRow& row, const uintptr_t* args);
  // eCloseApi: forwards it, stops posting to the bridge's window and, when the host has ended, lets it
  // go so that the next call starts a new one.
  int Close(const OperationRow& row, const uintptr_t* args);
  // eFreeEventMemory.
  int FreeRecord(void* record);
  // A control call for tests: 0 with `reply`, or -1 when no host runs.
  int Control(uint16_t code, const std::vector<uint8_t>& request, std::vector<uint8_t>* reply);
  // A trace line of the bridge, sent to the running host (never starting one) without waiting: false,
  // the line dropped, when no host runs or it is gone.
  bool Trace(const std::string& component, const std::string& text);

  int State();
  unsigned long ProcessId();
  int ExitCode();
  std::string EndReason();
  void SetEndedCallback(lumapihost_ended_callback callback, void* context);
  void SetServiceFolder(const char* folder);
  lumapihost_record_counts Records() { return copies_.Counts(); }
  // For the tests' control functions: the copies, and a message posted to the bridge's window as a
  // service would post it (false when the bridge gave none or the post failed).
  RecordCopies& Copies() { return copies_; }
  bool PostToWindow(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  struct Pending {
    bool done = false;
    bool ended = false;
    std::vector<uint8_t> reply;
  };
  struct Host {
    std::unique_ptr<HostProcess> process;
    std::unique_ptr<ByteStream> stream;
    std::unique_ptr<FrameSender> sender;
    std::map<uint32_t, Pending*> pending;
    bool greeted = false;
    bool ended = false;
  };

  // The running host, starting one when none is; null when the current one has ended.
  std::shared_ptr<Host> Acquire();
  // Sends one frame and waits for the frame answering it; false when the host ended first.
  bool Exchange(FrameKind kind, uint16_t code, const std::vector<uint8_t>& payload, std::vector<uint8_t>* reply);
  void Read(std::shared_ptr<Host> host);
  // Null, or why the event frame breaks the rules.
  const char* Deliver(const Frame& frame);
  void Ended(const std::shared_ptr<Host>& host, const std::string& reason);

  std::mutex startMutex_;  // one start at a time; held while a start waits for the host's hello
  std::mutex mutex_;       // everything below
  std::condition_variable changed_;
  std::shared_ptr<Host> host_;
  uint32_t nextCallId_ = 0;
  bool sessionOpen_ = false;  // an eOpenApi succeeded and its eCloseApi has not come yet
  std::string serviceFolder_;
  bool serviceFolderSet_ = false;
  int exitCode_ = -1;
  std::string endReason_;
  lumapihost_ended_callback endedCallback_ = nullptr;
  void* endedContext_ = nullptr;

  std::atomic<HWND> window_{nullptr};
  RecordCopies copies_;
};

}  // namespace servicehost

#endif  // SERVICEHOST_PROXY_HOST_CONNECTION_H
