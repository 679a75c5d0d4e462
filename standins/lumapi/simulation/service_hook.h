// Where the stand-in's operations meet the simulated service.
#ifndef LUMAPI_SIMULATION_SERVICE_HOOK_H
#define LUMAPI_SIMULATION_SERVICE_HOOK_H

#include <initializer_list>

#include "../call_log.h"

namespace lumapi_standin {

// The status that `operation` returns: `planned` while the simulation is off or when it is not 0;
// otherwise the simulated service's answer, which may also fill in the stored results first.
int SimulatedStatus(const char* operation, std::initializer_list<Argument> arguments, int planned);

}  // namespace lumapi_standin

#endif  // LUMAPI_SIMULATION_SERVICE_HOOK_H
