#include "standin.h"

#include <windows.h>

#include "simulation/service_hook.h"

namespace lumapi_standin {

Standin& TheStandin() {
  static Standin standin;
  return standin;
}

int LogCall(const char* operation, std::initializer_list<Argument> arguments) {
  Standin& standin = TheStandin();
  standin.calls.Record(operation, arguments);
  if (const int delay = standin.delays.Of(operation)) Sleep(static_cast<DWORD>(delay));
  // The simulated service, when it is on, answers what the plan lets through.
  return SimulatedStatus(operation, arguments, standin.statuses.Next(operation));
}

}  // namespace lumapi_standin
