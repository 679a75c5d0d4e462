// The export names of the service operations, so that a misspelt name in a test's plan is reported.
#ifndef LUMAPI_STANDIN_OPERATION_NAMES_H
#define LUMAPI_STANDIN_OPERATION_NAMES_H

namespace lumapi_standin {

bool IsServiceOperation(const char* name);

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_OPERATION_NAMES_H
