// Buffers that JNI lends native code (string units, array elements) until it gives them back.
#pragma once

#include <cstddef>
#include <string>

#include "state.h"

namespace fakejvm::detail {

// Lends a copy of `size` bytes at `data`, followed by a guard that must stay untouched.
void* lend(State& state, PinKind kind, const ObjPtr& source, const void* data, std::size_t size, int threadNumber);

// Takes back a loan made as `kind` from `source` and forgets it; on any mismatch sets `problem`
// (the loan is forgotten all the same if it existed). `out` receives the loan.
bool takeBack(State& state, PinKind kind, const ObjPtr& source, const void* ptr, Pin& out, std::string& problem);

const char* pinKindName(PinKind kind);

}  // namespace fakejvm::detail
