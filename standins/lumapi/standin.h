// The one state of the stand-in service library, shared by its operations and its control interface.
#ifndef LUMAPI_STANDIN_STANDIN_H
#define LUMAPI_STANDIN_STANDIN_H

#include "call_delays.h"
#include "call_log.h"
#include "record_ledger.h"
#include "session.h"
#include "status_plan.h"
#include "stored_results.h"

namespace lumapi_standin {

struct Standin {
  StatusPlan statuses;
  CallLog calls;
  RecordLedger records;
  StoredResults results;
  Session session;
  CallDelays delays;
};

Standin& TheStandin();

// Logs the call of `operation` and returns the status planned for it.
// `operation` is a literal: the call log keeps the pointer.
int LogCall(const char* operation, std::initializer_list<Argument> arguments);

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_STANDIN_H
