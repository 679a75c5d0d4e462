#include "host_connection.h"

#include "channel/host_messages.h"
#include "channel/message.h"
#include "channel/operation_codec.h"
#include "events/event_span.h"
#include "platform/module_paths.h"
#include "service/service_api.h"
#include "trace_relay.h"

namespace servicehost {

namespace {

// The proxy's own lines are the bridge's: the user sees one library.
constexpr char kProxyTraceComponent[] = "LUMAPIJ";

}  // namespace

HostConnection& HostConnection::Get() {
  // Never destroyed: a host's reader thread may still run while the process exits.
  static HostConnection* connection = new HostConnection;
  return *connection;
}

std::shared_ptr<HostConnection::Host> HostConnection::Acquire() {
  std::lock_guard<std::mutex> start(startMutex_);
  std::string folder;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (host_) return host_->ended ? nullptr : host_;
    folder = serviceFolderSet_ ? serviceFolder_ : EnvironmentValue(LUMAPIHOST_SERVICE_FOLDER_VARIABLE);
  }
  // The host's reader thread runs the proxy's code: the proxy stays loaded as long as the process.
  PinModule(reinterpret_cast<const void*>(&HostConnection::Get));
  const std::string program = JoinPath(ModuleFolder(reinterpret_cast<const void*>(&HostConnection::Get)),
                                       HostProgramFileName());
  auto host = std::make_shared<Host>();
  std::vector<std::string> arguments;
  if (!folder.empty()) arguments = {"--service-folder", folder};
  std::string error;
  if (!FileExists(program)) {
    error = "the service host " + program + " was not found";
  } else if (StartHostProcess(program, arguments, &host->process, &host->stream, &error)) {
    host->sender = std::make_unique<FrameSender>(host->stream.get());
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
  changed_.wait(lock, [&] { return host->greeted || host->ended; });
  return host->ended ? nullptr : host;
}

bool HostConnection::Exchange(FrameKind kind, uint16_t code, const std::vector<uint8_t>& payload,
                              std::vector<uint8_t>* reply) {
  const std::shared_ptr<Host> host = Acquire();
  if (!host) return false;
  Pending pending;
  uint32_t id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (host->ended) return false;
    id = ++nextCallId_;
    host->pending[id] = &pending;
  }
  // A failed send means the host is gone; its reader then ends every call in flight, this one included.
  host->sender->Send(kind, code, id, payload);
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return pending.done || pending.ended; });
  host->pending.erase(id);
  if (!pending.done) return false;
  *reply = std::move(pending.reply);
  return true;
}

int HostConnection::Call(const OperationRow& row, const uintptr_t* args) {
  MessageWriter request;
  if (!EncodeRequest(row, args, &request)) return BRIDGE_STATUS_NO_MEMORY;
  std::vector<uint8_t> reply;
  if (!Exchange(FRAME_REQUEST, row.code, request.bytes(), &reply)) return BRIDGE_STATUS_SERVICE_HOST_ENDED;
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
  return Exchange(FRAME_CONTROL, code, request, reply) ? 0 : -1;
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

const char* HostConnection::Deliver(const Frame& frame) {
  EventRecord record;
  switch (DecodeEvent(frame.payload, &record)) {
    case EventDecode::OK: break;
    case EventDecode::MALFORMED: return "the service host sent a malformed event record";
    case EventDecode::TOO_LONG: return "the service host sent an event record longer than it ever sends";
  }
  void* copy = copies_.Make(record.bytes, record.length, record.origin);
  if (copy == nullptr) {
    if (copies_.TakeOverflowNotice()) {
      Trace(kProxyTraceComponent, "the bridge holds " + std::to_string(copies_.OutstandingBytes()) +
                                      " bytes of event records not handed back: records are dropped until it "
                                      "hands some back (lumapihost_records counts them)");
    }
    return nullptr;
  }
  const HWND window = window_.load();
  if (window == nullptr || !PostMessageA(window, EVENT_MESSAGE, static_cast<WPARAM>(record.wparam),
                                         reinterpret_cast<LPARAM>(copy))) {
    copies_.Drop(copy);
  }
  return nullptr;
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
      Hello hello;
      const bool wellFormed = DecodeHello(frame.payload, &hello);
      if (!wellFormed || !hello.loaded) {
        reason = wellFormed ? hello.text : "the service host's hello was malformed";
        broken = !wellFormed;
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
      if (const char* refused = Deliver(frame)) {
        reason = refused;
        broken = true;
        break;
      }
      continue;
    }
    if (header.kind == FRAME_TRACE) {
      int32_t level = 0;
      if (header.code != TRACE_LEVEL || !DecodeTraceLevel(frame.payload, &level)) {
        reason = "the service host sent a malformed trace frame";
        broken = true;
        break;
      }
      SetRelayedTraceLevel(level);
      continue;
    }
    if (header.kind == FRAME_SESSION_ENDED) {
      // The host's pump ended by itself and the host closed the service session: the bridge's session
      // ends as a WM_QUIT to its event thread ends it in-process; its eCloseApi then gets the host's
      // status of that close.
      int32_t closeStatus = 0;
      if (!DecodeSessionEnded(frame.payload, &closeStatus)) {
        reason = "the service host sent a malformed end of its session";
        broken = true;
        break;
      }
      const HWND window = window_.load();
      if (window != nullptr) PostMessageA(window, WM_QUIT, 0, 0);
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
  Ended(host, reason);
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
