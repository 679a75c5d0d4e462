// The proxy's one service host per process: started at the first call, its channel, the calls in
// flight (matched to their replies by call id, so that several threads wait at once), the events it
// sends on to the bridge's window, and its end. When the host ends, calls in flight and every later
// call return BRIDGE_STATUS_SERVICE_HOST_ENDED until the bridge's eCloseApi lets it go; the next call
// then starts a new host. A host that ended while no session was open is let go by the next eOpenApi.
//
// The host is never trusted: every wait on it (its hello, each write, each reply) has the deadline set
// by lumapihost_set_timeout, watched by a supervisor thread of each host, which kills a host whose wait
// ran out; a reply is taken only as the answer of the call it names, of the kind and code of that call.
// A caller writes its own frame when no other write is in progress or queued; otherwise its frame
// waits in the queue of the host's writer thread, which keeps the order. A caller thus never waits for a
// write but as long as its own deadline allows, and a trace line, always queued, never waits at all (a
// full queue drops it). The caller watches for its answer a moment before it sleeps (spin_wait.h), and
// is woken alone; the supervisor is woken only by a deadline earlier than the one it waits for.
#ifndef SERVICEHOST_PROXY_HOST_CONNECTION_H
#define SERVICEHOST_PROXY_HOST_CONNECTION_H

#include <windows.h>

#include <stdint.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "channel/frame_channel.h"
#include "channel/operations.h"
#include "channel/spin_wait.h"
#include "channel/wipe.h"
#include "platform/host_process.h"
#include "record_copies.h"
#include "service_host_control.h"

namespace servicehost {

class HostConnection {
 public:
  static HostConnection& Get();

  // A call of a forwarded operation: its status, or -9 / -10 / -11.
  int Call(const OperationRow& row, const uintptr_t* args);
  // eOpenApi: `window` is the bridge's window, where the events go.
  int Open(const OperationRow& row, const uintptr_t* args);
  // eCloseApi: forwards it, stops posting to the bridge's window and, when the host has ended, lets it
  // go so that the next call starts a new one.
  int Close(const OperationRow& row, const uintptr_t* args);
  // eFreeEventMemory.
  int FreeRecord(void* record);
  // A control call: 0 with `reply`, or the status of a host that ended (-9, -10) or of a request that
  // the channel cannot carry (-11).
  int Control(uint16_t code, const std::vector<uint8_t>& request, std::vector<uint8_t>* reply);
  // A simulation switch (simulation_forward.cpp): a control call that is also remembered and made again
  // to every later host right after its hello, before any other call.
  int Switch(uint16_t code, const std::vector<uint8_t>& request, std::vector<uint8_t>* reply);
  // A trace line of the bridge, queued for the running host (never starting one) without waiting: false,
  // the line dropped, when no host runs, it is gone or the queue is full (the drop is counted).
  bool Trace(const std::string& component, const std::string& text);

  // One round trip to the host (starting one): 0 with its time, or -9 / -10.
  int Ping(long long* microseconds);
  void SetTimeout(unsigned int milliseconds) { timeoutMs_.store(milliseconds); }
  unsigned int Timeout() const { return timeoutMs_.load(); }
  // The host program this proxy starts: lumapihost in the proxy's own folder.
  static std::string Program();
  long long StartTime();
  // Whether the host that held the open session has ended (the bridge's eOpenApi then says -9).
  bool SessionEnded();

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
  using Clock = std::chrono::steady_clock;

  struct Pending {
    FrameKind replyKind = FRAME_REPLY;
    uint16_t code = 0;
    Clock::time_point deadline;
    bool sent = false;
    bool done = false;
    bool ended = false;
    std::vector<uint8_t> reply;
    std::condition_variable answered;  // done or ended
    // Set last of all, by the reader or the end, once done or ended is: the caller may then return
    // without the lock, the answering thread touching this no more.
    std::atomic<bool> ready{false};
  };
  // A frame waiting for the writer. Its payload may carry a request's texts (a password): it is wiped
  // whether it was written or dropped with an ended host.
  struct Outgoing {
    Outgoing(FrameKind kind, uint16_t code, uint32_t callId, std::vector<uint8_t> payload)
        : kind(kind), code(code), callId(callId), payload(std::move(payload)) {}
    Outgoing(Outgoing&&) = default;
    Outgoing& operator=(Outgoing&&) = default;
    ~Outgoing() { WipeBytes(payload.data(), payload.size()); }
    FrameKind kind;
    uint16_t code;
    uint32_t callId;
    std::vector<uint8_t> payload;
  };
  struct Host {
    std::unique_ptr<HostProcess> process;
    std::unique_ptr<ByteStream> stream;
    std::unique_ptr<FrameSender> sender;
    std::map<uint32_t, Pending*> pending;
    std::deque<Outgoing> outbox;   // frames for the writer thread, in order
    size_t queuedTraceBytes = 0;   // of the trace lines in the outbox
    std::condition_variable outboxChanged;
    bool writing = false;  // a write is in progress, by a caller or the writer thread
    std::condition_variable watch;  // wakes the supervisor
    Clock::time_point watchUntil = Clock::time_point::max();  // when the supervisor wakes next
    Clock::time_point helloDeadline = Clock::time_point::max();
    Clock::time_point writeDeadline = Clock::time_point::max();  // of the write in progress
    bool reaped = false;  // its exit code is known: the supervisor's watch is over
    long long startTime = 0;  // ms since the epoch
    bool greeted = false;
    bool ended = false;
    bool noServiceLibrary = false;  // its hello said so
    std::string abandoned;  // why the proxy gave the host up, when it did
  };

  // The running host, starting one when none is; null with the status of every call when the current
  // one has ended (-9, or -10 for a host that found no service library).
  std::shared_ptr<Host> Acquire(int* status);
  // Sends one frame and waits for the frame answering it: 0, or the status when the host ended first
  // (or the frame cannot be sent: -11).
  int Exchange(FrameKind kind, uint16_t code, const std::vector<uint8_t>& payload, std::vector<uint8_t>* reply);
  int ExchangeWith(const std::shared_ptr<Host>& host, FrameKind kind, uint16_t code,
                   const std::vector<uint8_t>& payload, std::vector<uint8_t>* reply);
  void Read(std::shared_ptr<Host> host);
  void Write(std::shared_ptr<Host> host);
  void Supervise(std::shared_ptr<Host> host);
  // The copies of records read and not yet posted to the bridge's window, in order.
  struct EventRun {
    std::vector<RecordCopies::Prepared> copies;
    size_t bytes = 0;
    RecordCopies::Blocks blocks;  // the reader's own, for its next copies
  };
  // A run's bounds: records, and bytes copied beyond the copies' own bound until the run is admitted.
  static constexpr size_t kPostRun = 256;
  static constexpr size_t kPostRunBytes = size_t{1} << 20;
  // Copies the event frame's record into `run`: null, or why the frame breaks the rules.
  const char* Deliver(const Frame& frame, EventRun* run);
  // Admits the run's copies within their bound (the others dropped and counted) and posts them in
  // order; one the window does not take is the proxy's to free.
  void Post(EventRun* run);
  // Reads the frame that answers a call; false (with `reason`) when it answers none as it must.
  bool Answer(const std::shared_ptr<Host>& host, Frame* frame, std::string* reason);
  void Ended(const std::shared_ptr<Host>& host, const std::string& reason);
  // Gives the host up (a wait ran out, a write failed): every waiting call is freed, the host killed.
  // Called with mutex_ held.
  void Abandon(const std::shared_ptr<Host>& host, const std::string& reason);
  Clock::time_point Deadline() const;
  // Wakes the supervisor when `deadline` comes before the time it waits for. Called with mutex_ held.
  static void Watch(Host& host, Clock::time_point deadline);
  // Frees a waiting call: it has its answer or the host ended. Called with mutex_ held.
  static void Release(Pending& call);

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
  uint16_t switchCode_ = 0;  // the last simulation switch (0: none yet) and its request
  std::vector<uint8_t> switchRequest_;
  unsigned long droppedTraceLines_ = 0;  // by the running host's queue; said in its end reason

  std::atomic<int> spinners_{0};  // callers watching for their answer before they sleep
  SpinBudget spinBudget_;         // for how long
  std::atomic<unsigned int> timeoutMs_{LUMAPIHOST_DEFAULT_TIMEOUT_MS};
  std::atomic<HWND> window_{nullptr};
  RecordCopies copies_;
};

}  // namespace servicehost

#endif  // SERVICEHOST_PROXY_HOST_CONNECTION_H
