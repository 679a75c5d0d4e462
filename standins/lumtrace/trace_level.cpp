#include "trace_level.h"

#include <stdlib.h>

namespace lumtrace_standin {
namespace {

// LUMTRACE_LEVEL sets the level at load, for a test whose process traces before it could be told.
int InitialLevel() {
  const char* text = getenv("LUMTRACE_LEVEL");
  return text != nullptr ? atoi(text) : 0;
}

int currentLevel = InitialLevel();

}  // namespace

// Callers read the level through the pointer without a lock; atomic accesses here keep ours tear-free.
int ReadLevel() { return __atomic_load_n(&currentLevel, __ATOMIC_SEQ_CST); }
void WriteLevel(int level) { __atomic_store_n(&currentLevel, level, __ATOMIC_SEQ_CST); }

}  // namespace lumtrace_standin

// Data export: callers reach the level through two indirections, as the bridge does.
extern "C" int* tracelevel;
int* tracelevel = &lumtrace_standin::currentLevel;
