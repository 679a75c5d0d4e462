// What the stand-in saw of the sessions: how often it was opened and closed, and whether two sessions (or
// two calls of eOpenApi/eCloseApi) ever overlapped, which a service with one session per process forbids.
#ifndef LUMAPI_STANDIN_SESSION_LEDGER_H
#define LUMAPI_STANDIN_SESSION_LEDGER_H

#include <mutex>

#include "lumapi_control.h"

namespace lumapi_standin {

class SessionLedger {
 public:
  // A call of eOpenApi or eCloseApi starts or ends (counted for overlapping calls).
  void Enter();
  void Leave();
  // eOpenApi accepted a session (status 0).
  void Opened();
  // eOpenApi refused one.
  void Refused();
  // eCloseApi ran, whatever its status: it ends the open session, if there is one.
  void Closed();
  // Zeroes the counts but keeps the sessions open now, so that a round that starts while one is open
  // still counts the next open as an overlap and the next close as a close of a session.
  void Reset();
  lumapi_session_ledger Summary();

 private:
  std::mutex mutex_;
  lumapi_session_ledger counts_{};
  int callsInside_ = 0;
};

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_SESSION_LEDGER_H
