#include "host_trace.h"

#include <chrono>
#include <thread>

#include "channel/message.h"
#include "platform/trace_library_access.h"

namespace servicehost {

namespace {

// A level changed from outside reaches the bridge within this; a change made by a control call of a test
// at once (the host reports before it answers).
constexpr auto kLevelWatchInterval = std::chrono::milliseconds(100);

}  // namespace

HostTrace::HostTrace(FrameSender* sender)
    // Never the relay: beside the host lies the proxy, which relays to it.
    : own_(kHostTraceComponent, TraceClient::ServiceRelay::LEAVE, HostTraceLibraryAccess()),
      relayed_(ShareTraceLibrary(own_.module()), true), sender_(sender) {}

void HostTrace::Own(const std::string& text) { TracePrintf(&own_, kHostTraceComponent, "%s", text.c_str()); }

void HostTrace::Relayed(const std::string& component, const std::string& text) {
  TracePrintf(&relayed_, component.c_str(), "%s", text.c_str());
}

void HostTrace::ReportLevel() {
  std::lock_guard<std::mutex> lock(reportMutex_);
  const int level = own_.level();
  if (level == reported_) return;
  MessageWriter out;
  out.I32(level);
  if (sender_->Send(FRAME_TRACE, TRACE_LEVEL, 0, out.bytes())) reported_ = level;
}

void HostTrace::WatchLevel() {
  if (module() == nullptr) return;  // no library, no level: the proxy's stays 0
  // The thread lives as long as the host, which ends the process.
  std::thread([this] {
    for (;;) {
      std::this_thread::sleep_for(kLevelWatchInterval);
      ReportLevel();
    }
  }).detach();
}

}  // namespace servicehost
