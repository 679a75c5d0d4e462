#include "trace_client.h"

namespace {

// Made during the library's static initialisation, before DllMain, and destroyed from the runtime's
// at-exit list when the library is unloaded.
struct ProcessClient {
  TraceClient client{"LUMAPIJ"};
  bool alive = true;
  ~ProcessClient() { alive = false; }
} processClient;

}  // namespace

const TraceClient* ProcessTraceClient() { return processClient.alive ? &processClient.client : nullptr; }
