#include "host_connection.h"

#include "channel/control_operations.h"
#include "channel/message.h"
#include "channel/operation_codec.h"
#include "events/event_span.h"
#include "platform/module_paths.h"
#include "service/service_api.h"
#include "trace_relay.h"

namespace servicehost {

namespace {

constexpr size_t kMaxReasonBytes = 1u << 14;

long long MillisecondsSinceEpoch() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::string HostConnection::Program() {
  return JoinPath(ModuleFolder(reinterpret_cast<const void*>(&HostConnection::Get)), HostProgramFileName());
}

std::chrono::steady_clock::time_point HostConnection::Deadline() const {
  const unsigned int ms = timeoutMs_.load();
  if (ms == 0) return std::chrono::steady_clock::time_point::max();
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

void HostConnection::Abandon(const std::shared_ptr<Host>& host, const std::string& reason) {
  if (host->ended) return;
  host->abandoned = reason;
  host->ended = true;
  for (auto& entry : host->pending) entry.second->ended = true;
  endReason_ = reason;
  exitCode_ = -1;
  SetRelayedTraceLevel(0);
  changed_.notify_all();
  // The reader then sees the channel end and reports the exit code.
  host->process->Kill();
  host->stream->CloseWriting();
}

HostConnection& HostConnection::Get() {
  // Never destroyed: a host's reader thread may still run while the process exits.
  static HostConnection* connection = new HostConnection;
  return *connection;
}

namespace {

int EndedStatus(bool noServiceLibrary) {
  return noServiceLibrary ? BRIDGE_STATUS_SERVICE_LIBRARY_NOT_FOUND : BRIDGE_STATUS_SERVICE_HOST_ENDED;
}

}  // namespace

std::shared_ptr<HostConnection::Host> HostConnection::Acquire(int* status) {
  std::lock_guard<std::mutex> start(startMutex_);
  std::string folder;
  *status = BRIDGE_STATUS_SERVICE_HOST_ENDED;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (host_) {
      if (!host_->ended) return host_;
      *status = EndedStatus(host_->noServiceLibrary);
      return nullptr;
    }
    folder = serviceFolderSet_ ? serviceFolder_ : EnvironmentValue(LUMAPIHOST_SERVICE_FOLDER_VARIABLE);
  }
  // The host's reader thread runs the proxy's code: the proxy stays loaded as long as the process.
  PinModule(reinterpret_cast<const void*>(&HostConnection::Get));
  const std::string program = Program();
  auto host = std::make_shared<Host>();
  std::vector<std::string> arguments;
  if (!folder.empty()) arguments = {"--service-folder", folder};
  std::string error;
  if (!FileExists(program)) {
    error = "the service host " + program + " was not found";
  } else if (StartHostProcess(program, arguments, &host->process, &host->stream, &error)) {
    host->sender = std::make_unique<FrameSender>(host->stream.get());
    host->startTime = MillisecondsSinceEpoch();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  host_ = host;
  if (!host->sender) {
    host->ended = true;
    exitCode_ = -1;
    endReason_ = error;
    const lumapihost_ended_callback callback = endedCallback_;
    void* context = endedContext_;
    lock.unlock();
    if (callback != nullptr) callback(-1, error.c_str(), context);
    return nullptr;
  }
  std::thread([this, host] { Read(host); }).detach();
  const auto deadline = Deadline();
  if (!changed_.wait_until(lock, deadline, [&] { return host->greeted || host->ended; })) {
    Abandon(host, "the service host did not say hello within " + std::to_string(timeoutMs_.load()) + " ms");
  }
  if (!host->ended) return host;
  *status = EndedStatus(host->noServiceLibrary);
  return nullptr;
}

int HostConnection::Exchange(FrameKind kind, uint16_t code, const std::vector<uint8_t>& payload,
                             std::vector<uint8_t>* reply) {
  int status = 0;
  const std::shared_ptr<Host> host = Acquire(&status);
  if (!host) return status;
  Pending pending;
  uint32_t id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (host->ended) return EndedStatus(host->noServiceLibrary);
    id = ++nextCallId_;
    host->pending[id] = &pending;
  }
  // A failed send means the host is gone; its reader then ends every call in flight, this one included.
  host->sender->Send(kind, code, id, payload);
  std::unique_lock<std::mutex> lock(mutex_);
  if (!changed_.wait_until(lock, Deadline(), [&] { return pending.done || pending.ended; })) {
    Abandon(host, "the service host did not answer within " + std::to_string(timeoutMs_.load()) + " ms");
  }
  host->pending.erase(id);
  if (!pending.done) return EndedStatus(host->noServiceLibrary);
  *reply = std::move(pending.reply);
  return 0;
}

int HostConnection::Call(const OperationRow& row, const uintptr_t* args) {
  MessageWriter request;
  if (!EncodeRequest(row, args, &request)) return BRIDGE_STATUS_NO_MEMORY;
  std::vector<uint8_t> reply;
  const int ended = Exchange(FRAME_REQUEST, row.code, request.bytes(), &reply);
  if (ended != 0) return ended;
  int status = 0;
  if (!DecodeReply(row, args, reply, &status)) {
    // The host broke the channel's rules: it is ended, and this call with it.
    std::shared_ptr<Host> host;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      host = host_;
    }
    if (host) {
      host->process->Kill();
      host->stream->CloseWriting();
    }
    return BRIDGE_STATUS_SERVICE_HOST_ENDED;
  }
  return status;
}

int HostConnection::Open(const OperationRow& row, const uintptr_t* args) {
  {
    // No eCloseApi will come for a host that ended between sessions: this session starts a new one.
    std::lock_guard<std::mutex> lock(mutex_);
    if (host_ && host_->ended && !sessionOpen_) host_.reset();
  }
  // The window is known before the service may post: events can arrive before eOpenApi's answer.
  const HWND window = reinterpret_cast<HWND>(args[0]);
  window_.store(window);
  const int status = Call(row, args);
  if (status != STATUS_SUCCESS) {
    HWND expected = window;
    window_.compare_exchange_strong(expected, nullptr);
  } else {
    std::lock_guard<std::mutex> lock(mutex_);
    sessionOpen_ = true;
  }
  return status;
}

int HostConnection::Close(const OperationRow& row, const uintptr_t* args) {
  // The host answers eCloseApi after every record the service posted before it returned, so each of
  // those has reached the bridge's window, which hands them back as it closes.
  const int status = Call(row, args);
  window_.store(nullptr);
  std::lock_guard<std::mutex> lock(mutex_);
  sessionOpen_ = false;
  if (host_ && host_->ended) host_.reset();
  return status;
}

int HostConnection::FreeRecord(void* record) {
  copies_.Free(record);
  return STATUS_SUCCESS;
}

bool HostConnection::PostToWindow(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = window_.load();
  return window != nullptr && PostMessageA(window, message, wparam, lparam);
}

int HostConnection::Control(uint16_t code, const std::vector<uint8_t>& request, std::vector<uint8_t>* reply) {
  return Exchange(FRAME_CONTROL, code, request, reply) == 0 ? 0 : -1;
}

bool HostConnection::Trace(const std::string& component, const std::string& text) {
  std::shared_ptr<Host> host;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!host_ || host_->ended || !host_->greeted) return false;
    host = host_;
  }
  MessageWriter line;
  line.Text(component);
  line.Text(text);
  // A host that is gone fails the write at once; its reader then ends it.
  return host->sender->Send(FRAME_TRACE, TRACE_LINE, 0, line.bytes());
}

bool HostConnection::Deliver(const Frame& frame) {
  MessageReader in(frame.payload);
  const uint64_t wparam = in.U64();
  const uint64_t origin = in.U64();
  size_t length = 0;
  const uint8_t* bytes = in.Rest(&length);
  size_t span = 0;
  // The copy holds exactly what the bridge reads of it: a record whose bytes end early or run on is
  // refused, never posted.
  if (!in.ok() || !MeasureEventRecord(bytes, length, &span) || span != length) return false;
  void* copy = copies_.Make(bytes, length, origin);
  const HWND window = window_.load();
  if (window == nullptr ||
      !PostMessageA(window, EVENT_MESSAGE, static_cast<WPARAM>(wparam), reinterpret_cast<LPARAM>(copy))) {
    copies_.Drop(copy);
  }
  return true;
}

void HostConnection::Read(std::shared_ptr<Host> host) {
  FrameReceiver receiver(host->stream.get());
  std::string reason;
  bool broken = false;  // the host broke the rules: it is ended by force
  for (;;) {
    Frame frame;
    const FrameReceiver::Result result = receiver.Receive(&frame);
    if (result == FrameReceiver::Result::END) {
      reason = "the service host closed the channel";
      break;
    }
    if (result == FrameReceiver::Result::BROKEN) {
      reason = std::string("the service host's channel failed: ") + FrameErrorText(receiver.error());
      broken = receiver.error() != FrameError::NONE;
      break;
    }
    const FrameHeader& header = frame.header;
    if (header.kind == FRAME_HELLO) {
      MessageReader in(frame.payload);
      const int32_t state = in.I32();
      std::string text;
      in.Text(&text, kMaxReasonBytes);
      if (!in.ok() || state != HELLO_SERVING) {
        reason = in.ok() ? text : "the service host's hello was malformed";
        broken = !in.ok();
        std::lock_guard<std::mutex> lock(mutex_);
        host->noServiceLibrary = in.ok() && state == HELLO_NO_SERVICE_LIBRARY;
        break;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      host->greeted = true;
      changed_.notify_all();
      continue;
    }
    if (header.kind == FRAME_REPLY || header.kind == FRAME_CONTROL_REPLY) {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto found = host->pending.find(header.callId);
      if (found == host->pending.end() || found->second->done) {
        reason = "the service host answered a call that was not made";
        broken = true;
        break;
      }
      found->second->reply = std::move(frame.payload);
      found->second->done = true;
      changed_.notify_all();
      continue;
    }
    if (header.kind == FRAME_EVENT) {
      if (!Deliver(frame)) {
        reason = "the service host sent a malformed event record";
        broken = true;
        break;
      }
      continue;
    }
    if (header.kind == FRAME_TRACE) {
      MessageReader in(frame.payload);
      const int32_t level = in.I32();
      if (header.code != TRACE_LEVEL || !in.Done()) {
        reason = "the service host sent a malformed trace frame";
        broken = true;
        break;
      }
      SetRelayedTraceLevel(level);
      continue;
    }
    if (header.kind == FRAME_GOODBYE) {
      reason = "the service host said goodbye";
      break;
    }
    reason = "the service host sent a frame only a proxy sends";
    broken = true;
    break;
  }
  if (broken) host->process->Kill();
  host->stream->CloseWriting();
  std::string abandoned;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned = host->abandoned;
  }
  Ended(host, abandoned.empty() ? reason : abandoned);
}

void HostConnection::Ended(const std::shared_ptr<Host>& host, const std::string& reason) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The bridge stops formatting lines for a host that is gone (a new host tells its own level).
    SetRelayedTraceLevel(0);
    host->ended = true;
    for (auto& entry : host->pending) entry.second->ended = true;
    endReason_ = reason;
    exitCode_ = -1;
    changed_.notify_all();
  }
  // Every caller is free before the wait for the process, which a host busy in a service call may delay.
  const int code = host->process->WaitForExit();
  lumapihost_ended_callback callback;
  void* context;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    exitCode_ = code;
    callback = endedCallback_;
    context = endedContext_;
  }
  if (callback != nullptr) callback(code, reason.c_str(), context);
}

int HostConnection::Ping(long long* microseconds) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<uint8_t> reply;
  const int ended = Exchange(FRAME_CONTROL, CONTROL_PING, {}, &reply);
  if (ended != 0) return ended;
  if (microseconds != nullptr) {
    *microseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  }
  return STATUS_SUCCESS;
}

long long HostConnection::StartTime() {
  std::lock_guard<std::mutex> lock(mutex_);
  return host_ && !host_->ended ? host_->startTime : 0;
}

int HostConnection::State() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!host_) return LUMAPIHOST_NOT_STARTED;
  return host_->ended ? LUMAPIHOST_ENDED : LUMAPIHOST_RUNNING;
}

unsigned long HostConnection::ProcessId() {
  std::lock_guard<std::mutex> lock(mutex_);
  return host_ && !host_->ended && host_->process ? host_->process->Id() : 0;
}

int HostConnection::ExitCode() {
  std::lock_guard<std::mutex> lock(mutex_);
  return exitCode_;
}

std::string HostConnection::EndReason() {
  std::lock_guard<std::mutex> lock(mutex_);
  return endReason_;
}

void HostConnection::SetEndedCallback(lumapihost_ended_callback callback, void* context) {
  std::lock_guard<std::mutex> lock(mutex_);
  endedCallback_ = callback;
  endedContext_ = context;
}

void HostConnection::SetServiceFolder(const char* folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  serviceFolderSet_ = folder != nullptr && folder[0] != 0;
  serviceFolder_ = serviceFolderSet_ ? folder : "";
}

}  // namespace servicehost
