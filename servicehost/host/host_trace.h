// The trace library in the host: loaded as the bridge would load it in-process (the registry's
// InstallPath, in the registry's 32-bit view), for the bridge's lines that the proxy relays and for the
// host's own, under a component of its own. The proxy is told the library's level after the hello and at
// each change, so that the bridge formats and sends lines only while they would be written.
#ifndef SERVICEHOST_HOST_HOST_TRACE_H
#define SERVICEHOST_HOST_HOST_TRACE_H

#include <mutex>
#include <string>

#include "channel/frame_channel.h"
#include "trace/trace_client.h"

namespace servicehost {

// The component of the host's own lines.
constexpr char kHostTraceComponent[] = "LUMAPIHOST";

class HostTrace {
 public:
  // Reads the registry and loads the trace library (none: nothing is traced, the level is 0).
  explicit HostTrace(FrameSender* sender);

  // One line of the host's own, when its component may trace and the level is on.
  void Own(const std::string& text);
  // One line of the bridge, whose component the bridge admitted: only the level gate applies here.
  void Relayed(const std::string& component, const std::string& text);

  // Tells the proxy the level when it differs from what it was told last.
  void ReportLevel();
  // Watches the level for changes made outside the host (the trace controller), for as long as the host
  // runs.
  void WatchLevel();

  // The trace library (null without one), for the stand-in's control calls.
  HMODULE module() const { return own_.module(); }

 private:
  TraceClient own_;
  TraceClient relayed_;  // the same library, admitting every component
  FrameSender* sender_;
  std::mutex reportMutex_;
  int reported_ = -1;  // under reportMutex_; none yet
};

}  // namespace servicehost

#endif  // SERVICEHOST_HOST_HOST_TRACE_H
