#include "fakejvm/env.h"

#include <cstdlib>

#include "java_calls.h"
#include "misuse.h"
#include "state.h"
#include "text.h"

namespace fakejvm {

Vm& Env::vm() const {
  if (!state_->owner) {
    detail::reportMisuse("Env::vm() after the Vm was destroyed");
    std::abort();
  }
  return *state_->owner;
}

JNIEnv* Env::jni() const { return &thread_->slot.env; }

std::thread::id Env::thread() const { return thread_->id; }

void Env::throwNew(const std::string& className, const std::string& message) const {
  std::lock_guard<std::mutex> lock(state_->mu);
  const detail::ClassPtr cls = state_->findClass(className);
  if (!cls || !state_->isThrowable(cls.get())) {
    detail::reportMisuse("throwNew of " + className + ", which is not a defined Throwable class");
    return;
  }
  detail::ObjPtr t = state_->newInstance(cls);
  if (!message.empty()) t->props["message"] = Value(Object(state_->newString(detail::fromUtf8(message))));
  thread_->pending = std::move(t);
}

void Env::throwObject(const Object& throwable) const {
  std::lock_guard<std::mutex> lock(state_->mu);
  if (!throwable || !state_->isThrowable(throwable.impl()->cls.get())) {
    detail::reportMisuse("throwObject of " + throwable.describe() + ", which is not a Throwable");
    return;
  }
  thread_->pending = throwable.impl();
}

Object Env::newString(const std::u16string& units) const {
  std::lock_guard<std::mutex> lock(state_->mu);
  return Object(state_->newString(units));
}

Object Env::newObject(const std::string& className, const std::string& signature, const Args& args) const {
  std::unique_lock<std::mutex> lock(state_->mu);
  std::string problem;
  detail::ObjPtr obj = detail::constructFromJava(lock, *state_, *thread_, className, signature, args, problem, false);
  if (!problem.empty()) detail::reportMisuse("Env::newObject: " + problem);
  return Object(obj);
}

}  // namespace fakejvm
