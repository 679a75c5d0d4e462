#include "standin.h"

namespace lumapi_standin {

Standin& TheStandin() {
  static Standin standin;
  return standin;
}

int LogCall(const char* operation, std::initializer_list<Argument> arguments) {
  Standin& standin = TheStandin();
  standin.calls.Record(operation, arguments);
  return standin.statuses.Next(operation);
}

}  // namespace lumapi_standin
