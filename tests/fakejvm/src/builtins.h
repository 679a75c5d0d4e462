// The classes every Java virtual machine has, as far as JNI code under test meets them.
#pragma once

namespace fakejvm::detail {

struct State;

// java/lang/Object, Class, String, Throwable with the usual exceptions and errors, java/util/Vector.
void defineBuiltins(State& state);

}  // namespace fakejvm::detail
