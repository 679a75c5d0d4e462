// The service session in the host: eOpenApi and eCloseApi as the proxy forwards them, and the end of a
// session that the host's event pump brings about by itself (a WM_QUIT reaching its window), as the
// bridge's event thread does in-process: the host closes the service session itself and tells the proxy
// (FRAME_SESSION_ENDED), which ends the bridge's session as a WM_QUIT to its event thread would. The
// bridge's eCloseApi that follows is answered with the status of the host's own close, without a second
// one. The next eOpenApi gets a working pump again.
#ifndef SERVICEHOST_HOST_HOST_SESSION_H
#define SERVICEHOST_HOST_HOST_SESSION_H

#include <stdint.h>

#include <mutex>

#include "channel/frame_channel.h"
#include "channel/operations.h"
#include "event_pump.h"

namespace servicehost {

class HostSession {
 public:
  // `closeFunction`: the service's eCloseApi (may be null).
  HostSession(EventPump* pump, FrameSender* sender, void* closeFunction)
      : pump_(pump), sender_(sender), closeFunction_(closeFunction) {}

  // eOpenApi, with the pump's window in place of the bridge's (the pump started again if it ended).
  int Open(const OperationRow& row, void* function, const uintptr_t* args);
  // eCloseApi: forwarded to the service, with what it posted before it returned flushed to the proxy;
  // after the pump ended the session, the status of the host's own close.
  int Close(const OperationRow& row, void* function, const uintptr_t* args);
  // On the pump's thread, when its loop ended by itself: closes the open session and tells the proxy.
  void PumpEnded();

 private:
  EventPump* pump_;
  FrameSender* sender_;
  void* closeFunction_;
  std::mutex mutex_;          // one open or close at a time, and the state below
  bool open_ = false;         // an eOpenApi succeeded and no close came since
  bool endedByPump_ = false;  // the pump's end closed the session; the bridge's eCloseApi is owed
  int closeStatus_ = 0;       // of that close
};

}  // namespace servicehost

#endif  // SERVICEHOST_HOST_HOST_SESSION_H
