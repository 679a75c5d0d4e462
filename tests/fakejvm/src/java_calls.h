// Running the Java side: test-defined method implementations, called without the state's lock.
#pragma once

#include <mutex>
#include <string>

#include "state.h"

namespace fakejvm::detail {

// The zero of a type: false, 0, null; a void Value for V.
Value zeroOf(const TypeDesc& type);

// Converts v to the given type as an assignment in Java would (an int to a long, a void Value to zero).
// A value that does not fit sets problem and gives zero.
Value convertTo(const State& state, const Value& v, const TypeDesc& type, std::string& problem);

// Runs method m on self with args, as the thread `thread`: releases `lock` meanwhile, logs the call
// when it returns, and gives its result converted to the declared type (zero when it threw). The
// thread must have no exception pending. Calls from tests themselves are not logged (logCall false).
Value runJava(std::unique_lock<std::mutex>& lock, State& state, ThreadState& thread, const MethodData& m,
              const ObjPtr& self, const Args& args, bool logCall = true);

// `new <cls>(args)` from Java code: finds the constructor, converts args to its parameter types and
// runs it. Null with `problem` set when there is no such class or constructor or the args do not fit;
// null with the exception pending when the constructor throws.
ObjPtr constructFromJava(std::unique_lock<std::mutex>& lock, State& state, ThreadState& thread,
                         const std::string& className, const std::string& signature, const Args& args,
                         std::string& problem, bool logCall);

}  // namespace fakejvm::detail
