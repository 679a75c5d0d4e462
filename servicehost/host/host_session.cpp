#include "host_session.h"

#include "channel/message.h"
#include "channel/operation_codec.h"
#include "service/service_api.h"

namespace servicehost {

int HostSession::Open(const OperationRow& row, void* function, const uintptr_t* args) {
  for (;;) {
    if (!pump_->Start()) return BRIDGE_STATUS_WINDOW_FAILED;  // as the bridge says of its own window
    std::lock_guard<std::mutex> lock(mutex_);
    const HWND window = pump_->window();
    if (window == nullptr) continue;  // the new loop ended already: once more
    uintptr_t withWindow[MAX_OPERATION_PARAMS] = {};
    for (int i = 0; i < row.arity; ++i) withWindow[i] = row.params[i] == PARAM_WINDOW ? PointerArgument(window) : args[i];
    const int status = InvokeOperation(row, function, withWindow);
    if (status == STATUS_SUCCESS) {
      open_ = true;
      endedByPump_ = false;
    }
    return status;
  }
}

int HostSession::Close(const OperationRow& row, void* function, const uintptr_t* args) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (endedByPump_) {
    endedByPump_ = false;
    return closeStatus_;
  }
  const int status = InvokeOperation(row, function, args);
  // What the service posted before its eCloseApi returned goes out before the answer, so that the
  // bridge still hands each queued record back.
  pump_->Flush();
  open_ = false;
  return status;
}

void HostSession::PumpEnded() {
  int status;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return;  // no session to end: the next eOpenApi starts the pump again
    status = closeFunction_ != nullptr ? reinterpret_cast<int(WINAPI*)()>(closeFunction_)() : STATUS_SUCCESS;
    open_ = false;
    endedByPump_ = true;
    closeStatus_ = status;
  }
  MessageWriter ended;
  ended.I32(status);
  sender_->Send(FRAME_SESSION_ENDED, 0, 0, ended.bytes());
}

}  // namespace servicehost
