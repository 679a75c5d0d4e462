// The host's side of the control calls for tests (channel/control_operations.h): each is answered by
// calling the function of that name in the loaded service library, or, for the trace stand-in's rows
// (lumtrace_ctl_*), in the loaded trace library, when it has one.
#ifndef SERVICEHOST_HOST_STANDIN_CONTROL_H
#define SERVICEHOST_HOST_STANDIN_CONTROL_H

#include <stdint.h>

#include <vector>

namespace servicehost {

// False when the request does not fit its row (the connection then ends); `reply` gets "available 0"
// when the library has no such function.
bool AnswerControl(void* library, void* traceLibrary, uint16_t code, const std::vector<uint8_t>& request, std::vector<uint8_t>* reply);

}  // namespace servicehost

#endif  // SERVICEHOST_HOST_STANDIN_CONTROL_H
