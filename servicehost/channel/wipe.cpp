#include "wipe.h"

#include <string.h>

namespace servicehost {

void WipeBytes(void* data, size_t length) {
  if (length == 0) return;
  memset(data, 0, length);
  // The compiler must assume the zeroed memory is read here, so the memset is never dropped as a dead
  // store before the memory is freed (the form of explicit_bzero); a byte loop through a volatile
  // pointer did the same at a byte a cycle, which every event batch paid.
  __asm__ __volatile__("" : : "r"(data) : "memory");
}

}  // namespace servicehost
