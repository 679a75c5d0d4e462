#include "host_connection.h"

#include "channel/control_operations.h"
#include "channel/host_messages.h"
#include "channel/message.h"
#include "channel/operation_codec.h"
#include "channel/spin_wait.h"
#include "events/event_span.h"
#include "exit_code_words.h"
#include "platform/module_paths.h"
#include "service/service_api.h"
#include "trace_relay.h"

namespace servicehost {

namespace {

// Trace lines waiting for the writer: beyond this a line is dropped rather than waited for.
constexpr size_t kMaxQueuedTraceBytes = 1u << 20;
// Callers that watch for their answer at once; others sleep at once, leaving the cores to the rest.
constexpr int kMaxSpinners = 2;

long long MillisecondsSinceEpoch() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int EndedStatus(bool noServiceLibrary) {
  return noServiceLibrary ? BRIDGE_STATUS_SERVICE_LIBRARY_NOT_FOUND : BRIDGE_STATUS_SERVICE_HOST_ENDED;
}

// "eGetBatteryMode", "control call 3": named only for the reason of an end, never on a call's way.
std::string CallName(FrameKind replyKind, uint16_t code) {
  if (replyKind == FRAME_CONTROL_REPLY) {
    return code == CONTROL_PING ? "the ping" : "control call " + std::to_string(code);
  }
  const OperationRow* row = FindOperation(code);
  return row != nullptr ? std::string(row->name) : "operation " + std::to_string(code);
}

const char* KindName(uint16_t kind) {
  switch (kind) {
    case FRAME_REPLY: return "a reply";
    case FRAME_CONTROL_REPLY: return "a control reply";
    default: return "a frame";
  }
}

// The one sentence an end is told with: its cause, the exit code in words, and what was lost on the way.
std::string EndSentence(const std::string& cause, int exitCode, unsigned long droppedTraceLines) {
  std::string sentence = "The service host ended: " + cause + " (" + ExitCodeWords(exitCode, BuiltExitCodeSystem()) + ")";
  if (droppedTraceLines != 0) {
    sentence += "; " + std::to_string(droppedTraceLines) + " of the bridge's trace lines were dropped, the channel being full";
  }
  return sentence + ".";
}

// The proxy's own lines are the bridge's: the user sees one library.
constexpr char kProxyTraceComponent[] = "LUMAPIJ";

}  // namespace

HostConnection& HostConnection::Get() {
  // Never destroyed: a host's reader thread may still run while the process exits.
  static HostConnection* connection = new HostConnection;
  return *connection;
}

std::string HostConnection::Program() {
  return JoinPath(ModuleFolder(reinterpret_cast<const void*>(&HostConnection::Get)), HostProgramFileName());
}

HostConnection::Clock::time_point HostConnection::Deadline() const {
  const unsigned int ms = timeoutMs_.load();
  if (ms == 0) return Clock::time_point::max();
  return Clock::now() + std::chrono::milliseconds(ms);
}

void HostConnection::Watch(Host& host, Clock::time_point deadline) {
  if (deadline >= host.watchUntil) return;
  host.watchUntil = deadline;
  host.watch.notify_one();
}

void HostConnection::Release(Pending& call) {
  call.answered.notify_one();
  call.ready.store(true, std::memory_order_release);
}

void HostConnection::Abandon(const std::shared_ptr<Host>& host, const std::string& reason) {
  if (host->ended) return;
  host->abandoned = reason;
  host->ended = true;
  for (auto& entry : host->pending) {
    entry.second->ended = true;
    Release(*entry.second);
  }
  endReason_ = EndSentence(reason, -1, droppedTraceLines_);
  exitCode_ = -1;
  SetRelayedTraceLevel(0);
  changed_.notify_all();
  host->outboxChanged.notify_all();
  host->watch.notify_all();
  // The reader then sees the channel end, and a write blocked on a host that stopped reading fails.
  host->process->Kill();
}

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
  // The host's threads run the proxy's code: the proxy stays loaded as long as the process.
  PinModule(reinterpret_cast<const void*>(&HostConnection::Get));
  const std::string program = Program();
  auto host = std::make_shared<Host>();
  std::vector<std::string> arguments;
  if (!folder.empty()) arguments = {"--service-folder", folder};
  std::string error;
  // One deadline for the whole start: the host taking its channel and its hello.
  const unsigned int timeoutMs = timeoutMs_.load();
  const Clock::time_point startDeadline = Deadline();
  if (!FileExists(program)) {
    error = "the service host " + program + " was not found";
  } else if (StartHostProcess(program, arguments, timeoutMs, &host->process, &host->stream, &error)) {
    host->sender = std::make_unique<FrameSender>(host->stream.get());
    host->startTime = MillisecondsSinceEpoch();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  host_ = host;
  droppedTraceLines_ = 0;
  if (!host->sender) {
    host->ended = true;
    exitCode_ = -1;
    endReason_ = "The service host could not be started: " + error + ".";
    const std::string reason = endReason_;
    const lumapihost_ended_callback callback = endedCallback_;
    void* context = endedContext_;
    lock.unlock();
    if (callback != nullptr) callback(-1, reason.c_str(), context);
    return nullptr;
  }
  host->helloDeadline = startDeadline;
  std::thread([this, host] { Read(host); }).detach();
  std::thread([this, host] { Write(host); }).detach();
  std::thread([this, host] { Supervise(host); }).detach();
  changed_.wait(lock, [&] { return host->greeted || host->ended; });
  if (host->ended) {
    *status = EndedStatus(host->noServiceLibrary);
    return nullptr;
  }
  // The simulation the program chose holds for this host too, before any other call reaches it (every
  // other caller waits for startMutex_, held here).
  const uint16_t switchCode = switchCode_;
  const std::vector<uint8_t> switchRequest = switchRequest_;
  lock.unlock();
  if (switchCode != 0) {
    std::vector<uint8_t> ignored;
    const int replayed = ExchangeWith(host, FRAME_CONTROL, switchCode, switchRequest, &ignored);
    if (replayed != 0) {
      *status = replayed;
      return nullptr;
    }
  }
  return host;
}

int HostConnection::Exchange(FrameKind kind, uint16_t code, const std::vector<uint8_t>& payload,
                             std::vector<uint8_t>* reply) {
  // A frame the channel cannot carry fails its call at once, whether or not a host runs.
  if (payload.size() > MAX_FRAME_PAYLOAD) return BRIDGE_STATUS_TEXT_TOO_LONG;
  int status = 0;
  const std::shared_ptr<Host> host = Acquire(&status);
  if (!host) return status;
  return ExchangeWith(host, kind, code, payload, reply);
}

int HostConnection::ExchangeWith(const std::shared_ptr<Host>& host, FrameKind kind, uint16_t code,
                                 const std::vector<uint8_t>& payload, std::vector<uint8_t>* reply) {
  Pending pending;
  pending.replyKind = kind == FRAME_CONTROL ? FRAME_CONTROL_REPLY : FRAME_REPLY;
  pending.code = code;
  std::unique_lock<std::mutex> lock(mutex_);
  if (host->ended) return EndedStatus(host->noServiceLibrary);
  const uint32_t id = ++nextCallId_;
  pending.deadline = Deadline();
  host->pending[id] = &pending;
  Watch(*host, pending.deadline);
  if (!host->writing && host->outbox.empty()) {
    // No write before this one: the caller writes its frame itself, sparing the writer thread's wake.
    host->writing = true;
    pending.sent = true;  // before the write: its answer may come before the write returns
    host->writeDeadline = Deadline();
    lock.unlock();
    const bool written = host->sender->Send(kind, code, id, payload);
    lock.lock();
    host->writing = false;
    host->writeDeadline = Clock::time_point::max();
    if (!written) {
      Abandon(host, "writing to its channel failed");
    } else if (!host->outbox.empty()) {
      host->outboxChanged.notify_all();
    }
  } else {
    host->outbox.push_back(Outgoing{kind, code, id, payload});
    host->outboxChanged.notify_all();
  }
  lock.unlock();
  const auto sent = Clock::now();
  const bool answeredSoon = SpinUntil(spinners_, kMaxSpinners, spinBudget_.Limit(),
                                      [&] { return pending.ready.load(std::memory_order_acquire); });
  lock.lock();
  if (!answeredSoon) pending.answered.wait(lock, [&] { return pending.done || pending.ended; });
  if (pending.done) spinBudget_.Answered(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent));
  // The reader takes an answered call out of the map; an ended one is taken out here.
  if (!pending.done) {
    host->pending.erase(id);
    return EndedStatus(host->noServiceLibrary);
  }
  *reply = std::move(pending.reply);
  return 0;
}

int HostConnection::Call(const OperationRow& row, const uintptr_t* args) {
  MessageWriter request;
  if (!EncodeRequest(row, args, &request)) return BRIDGE_STATUS_TEXT_TOO_LONG;
  std::vector<uint8_t> reply;
  const int ended = Exchange(FRAME_REQUEST, row.code, request.bytes(), &reply);
  if (ended != 0) return ended;
  int status = 0;
  if (!DecodeReply(row, args, reply, &status)) {
    // The host broke the channel's rules: it is ended, and this call with it.
    std::lock_guard<std::mutex> lock(mutex_);
    if (host_) Abandon(host_, std::string("its reply to ") + row.name + " was malformed");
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

bool HostConnection::SessionEnded() {
  std::lock_guard<std::mutex> lock(mutex_);
  return sessionOpen_ && host_ && host_->ended;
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
  return Exchange(FRAME_CONTROL, code, request, reply);
}

int HostConnection::Switch(uint16_t code, const std::vector<uint8_t>& request, std::vector<uint8_t>* reply) {
  // Remembered after it was made: a host that this call starts gets the switch before it once.
  const int status = Control(code, request, reply);
  if (status != BRIDGE_STATUS_TEXT_TOO_LONG) {
    std::lock_guard<std::mutex> lock(mutex_);
    switchCode_ = code;
    switchRequest_ = request;
  }
  return status;
}

bool HostConnection::Trace(const std::string& component, const std::string& text) {
  MessageWriter line;
  line.Text(component);
  line.Text(text);
  std::lock_guard<std::mutex> lock(mutex_);
  const std::shared_ptr<Host>& host = host_;
  if (!host || host->ended || !host->greeted) return false;
  if (host->queuedTraceBytes + line.bytes().size() > kMaxQueuedTraceBytes) {
    ++droppedTraceLines_;
    return false;
  }
  host->queuedTraceBytes += line.bytes().size();
  host->outbox.push_back(Outgoing{FRAME_TRACE, TRACE_LINE, 0, std::move(line.bytes())});
  host->outboxChanged.notify_all();
  return true;
}

void HostConnection::Write(std::shared_ptr<Host> host) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    host->outboxChanged.wait(lock, [&] { return (!host->outbox.empty() && !host->writing) || host->ended; });
    if (host->ended) break;
    host->writing = true;
    Outgoing frame = std::move(host->outbox.front());
    host->outbox.pop_front();
    if (frame.kind == FRAME_TRACE) host->queuedTraceBytes -= frame.payload.size();
    // Marked before the write: its answer may come before the write returns.
    const auto found = host->pending.find(frame.callId);
    if (frame.kind != FRAME_TRACE && found != host->pending.end()) found->second->sent = true;
    host->writeDeadline = Deadline();
    Watch(*host, host->writeDeadline);
    lock.unlock();
    const bool written = host->sender->Send(frame.kind, frame.code, frame.callId, frame.payload);
    lock.lock();
    host->writing = false;
    host->writeDeadline = Clock::time_point::max();
    if (!written) {
      Abandon(host, "writing to its channel failed");
      break;
    }
  }
  host->outbox.clear();
  host->queuedTraceBytes = 0;
}

void HostConnection::Supervise(std::shared_ptr<Host> host) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto ms = [this] { return std::to_string(timeoutMs_.load()) + " ms"; };
  bool killed = false;
  // Until the exit code is known: a write may still block on a host that ended its reading but lives.
  while (!host->reaped) {
    Clock::time_point next = Clock::time_point::max();
    std::string why;
    if (!host->ended && !host->greeted) {
      next = host->helloDeadline;
      why = "it did not say hello within " + ms();
    }
    for (const auto& entry : host->pending) {
      const Pending& call = *entry.second;
      if (host->ended || call.done || call.deadline >= next) continue;
      next = call.deadline;
      why = call.sent ? "it did not answer " + CallName(call.replyKind, call.code) + " within " + ms()
                      : "it did not take " + CallName(call.replyKind, call.code) + " within " + ms() + " (earlier writes were still waiting)";
    }
    if (!killed && host->writeDeadline < next) {
      next = host->writeDeadline;
      why = "it stopped reading: a write to it did not end within " + ms();
    }
    if (next != Clock::time_point::max() && Clock::now() >= next) {
      if (!host->ended) Abandon(host, why);
      host->process->Kill();
      killed = true;
      continue;
    }
    host->watchUntil = next;
    if (next == Clock::time_point::max()) {
      host->watch.wait(lock);
    } else {
      host->watch.wait_until(lock, next);
    }
  }
}

const char* HostConnection::Deliver(const Frame& frame, EventRun* run) {
  EventRecord record;
  switch (DecodeEvent(frame.payload, &record)) {
    case EventDecode::OK: break;
    case EventDecode::MALFORMED: return "it sent a malformed event record";
    case EventDecode::TOO_LONG: return "it sent an event record longer than it ever sends";
  }
  run->copies.push_back(
      RecordCopies::Prepare(record.bytes, record.length, record.origin, static_cast<uintptr_t>(record.wparam),
                            &run->blocks));
  run->bytes += record.length;
  return nullptr;
}

void HostConnection::Post(EventRun* run) {
  if (run->copies.empty()) return;
  const size_t admitted = copies_.Admit(run->copies.data(), run->copies.size(), &run->blocks);
  if (admitted != run->copies.size() && copies_.TakeOverflowNotice()) {
    Trace(kProxyTraceComponent, "the bridge holds " + std::to_string(copies_.OutstandingBytes()) +
                                    " bytes of event records not handed back: records are dropped until it "
                                    "hands some back (lumapihost_records counts them)");
  }
  const HWND window = window_.load();
  for (size_t i = 0; i < admitted; ++i) {
    const RecordCopies::Prepared& copy = run->copies[i];
    if (window == nullptr ||
        !PostMessageA(window, EVENT_MESSAGE, static_cast<WPARAM>(copy.tag), reinterpret_cast<LPARAM>(copy.copy))) {
      copies_.Drop(copy.copy);
    }
  }
  run->copies.clear();
  run->bytes = 0;
}

bool HostConnection::Answer(const std::shared_ptr<Host>& host, Frame* frame, std::string* reason) {
  const FrameHeader& header = frame->header;
  std::lock_guard<std::mutex> lock(mutex_);
  // An answer after the proxy gave the host up is no answer: its callers have -9 already.
  if (host->ended) return true;
  const auto found = host->pending.find(header.callId);
  if (found == host->pending.end() || found->second->done || !found->second->sent) {
    *reason = "it answered a call that was not made (call id " + std::to_string(header.callId) + ")";
    return false;
  }
  Pending& call = *found->second;
  if (header.kind != call.replyKind || header.code != call.code) {
    *reason = "it answered " + CallName(call.replyKind, call.code) + " with " + KindName(header.kind) + " of code " + std::to_string(header.code);
    return false;
  }
  call.reply = std::move(frame->payload);
  call.done = true;
  host->pending.erase(found);
  Release(call);
  return true;
}

void HostConnection::Read(std::shared_ptr<Host> host) {
  FrameReceiver receiver(host->stream.get());
  std::string reason;
  bool broken = false;  // the host broke the rules: it is ended by force
  // The copies of the records read so far, posted together once no more frames are at hand (or before
  // any other frame, so that nothing overtakes a record): the bridge's thread then takes a run of
  // records per wake, not one wake per record.
  EventRun posts;
  posts.copies.reserve(kPostRun);
  for (;;) {
    if (!posts.copies.empty() &&
        (posts.copies.size() >= kPostRun || posts.bytes >= kPostRunBytes || !receiver.Buffered())) {
      Post(&posts);
    }
    Frame frame;
    const FrameReceiver::Result result = receiver.Receive(&frame);
    if (result != FrameReceiver::Result::FRAME || frame.header.kind != FRAME_EVENT) Post(&posts);
    if (result == FrameReceiver::Result::END ||
        (result == FrameReceiver::Result::BROKEN && receiver.error() == FrameError::NONE)) {
      // A read that fails is the same end as the stream's: the host's side is gone.
      reason = "it closed the channel";
      break;
    }
    if (result == FrameReceiver::Result::BROKEN) {
      reason = std::string("its channel broke: ") + FrameErrorText(receiver.error());
      broken = true;
      break;
    }
    const FrameHeader& header = frame.header;
    if (header.kind == FRAME_HELLO) {
      Hello hello;
      const bool wellFormed = DecodeHello(frame.payload, &hello);
      std::lock_guard<std::mutex> lock(mutex_);
      if (host->greeted) {
        reason = "it said hello twice";
        broken = true;
        break;
      }
      if (!wellFormed || hello.state != HELLO_SERVING) {
        reason = wellFormed ? hello.text : "its hello was malformed";
        broken = !wellFormed;
        host->noServiceLibrary = wellFormed && hello.state == HELLO_NO_SERVICE_LIBRARY;
        break;
      }
      host->greeted = true;
      changed_.notify_all();
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!host->greeted) {
        reason = "it sent a frame before its hello";
        broken = true;
        break;
      }
    }
    if (header.kind == FRAME_REPLY || header.kind == FRAME_CONTROL_REPLY) {
      if (!Answer(host, &frame, &reason)) {
        broken = true;
        break;
      }
      continue;
    }
    if (header.kind == FRAME_EVENT) {
      if (const char* refused = Deliver(frame, &posts)) {
        reason = refused;
        broken = true;
        break;
      }
      continue;
    }
    if (header.kind == FRAME_TRACE) {
      int32_t level = 0;
      if (header.code != TRACE_LEVEL || !DecodeTraceLevel(frame.payload, &level)) {
        reason = "it sent a malformed trace frame";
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
        reason = "it sent a malformed end of its session";
        broken = true;
        break;
      }
      const HWND window = window_.load();
      if (window != nullptr) PostMessageA(window, WM_QUIT, 0, 0);
      continue;
    }
    if (header.kind == FRAME_GOODBYE) {
      reason = "it said goodbye";
      break;
    }
    reason = "it sent a frame only a proxy sends";
    broken = true;
    break;
  }
  Post(&posts);  // the records before a frame that broke the rules go out as they did before it
  copies_.Return(&posts.blocks);
  if (broken) host->process->Kill();
  std::string abandoned;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned = host->abandoned;
  }
  Ended(host, abandoned.empty() ? reason : abandoned);
}

void HostConnection::Ended(const std::shared_ptr<Host>& host, const std::string& cause) {
  unsigned long dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The bridge stops formatting lines for a host that is gone (a new host tells its own level).
    SetRelayedTraceLevel(0);
    host->ended = true;
    for (auto& entry : host->pending) {
      entry.second->ended = true;
      Release(*entry.second);
    }
    dropped = droppedTraceLines_;
    endReason_ = EndSentence(cause, -1, dropped);
    exitCode_ = -1;
    changed_.notify_all();
    host->outboxChanged.notify_all();
    host->watch.notify_all();
  }
  // Every caller is free before the wait for the process, which a host busy in a service call may delay.
  // Closing ends the host's reading, so that a host that lives on ends; a write still blocked in a host
  // that stopped reading is ended by the supervisor's deadline first.
  host->stream->CloseWriting();
  const int code = host->process->WaitForExit();
  const std::string reason = EndSentence(cause, code, dropped);
  lumapihost_ended_callback callback;
  void* context;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    exitCode_ = code;
    endReason_ = reason;
    host->reaped = true;
    changed_.notify_all();
    host->watch.notify_all();
    callback = endedCallback_;
    context = endedContext_;
  }
  if (callback != nullptr) callback(code, reason.c_str(), context);
}

int HostConnection::Ping(long long* microseconds) {
  const auto start = Clock::now();
  std::vector<uint8_t> reply;
  const int ended = Exchange(FRAME_CONTROL, CONTROL_PING, {}, &reply);
  if (ended != 0) return ended;
  if (microseconds != nullptr) {
    *microseconds = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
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
