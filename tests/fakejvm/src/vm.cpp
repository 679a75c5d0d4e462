#include "fakejvm/vm.h"

#include "java_calls.h"
#include "misuse.h"
#include "pins.h"
#include "state.h"
#include "text.h"

namespace fakejvm {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

detail::ThreadState* attachedCaller(detail::State& st, const char* what) {
  detail::ThreadState* t = st.current();
  if (!t) detail::reportMisuse(std::string(what) + " on a thread that is not attached to the VM");
  return t;
}

std::string pinText(const detail::State& st, const detail::Pin& pin) {
  std::string text = std::string(detail::pinKindName(pin.kind)) + ": never released (" +
                     Object(pin.source).describe();
  if (pin.threadNumber >= 1 && static_cast<std::size_t>(pin.threadNumber) <= st.threads.size()) {
    text += ", taken on " + st.threads[static_cast<std::size_t>(pin.threadNumber) - 1]->label();
  }
  return text + ")";
}

}  // namespace

Vm::Vm() : state_(std::make_unique<detail::State>(this)) {
  std::lock_guard<std::mutex> lock(state_->mu);
  state_->attach("main");
}

Vm::~Vm() {
  detail::State& st = *state_;
  std::vector<std::string> unexamined;
  bool othersAttached = false;
  {
    std::unique_lock<std::mutex> lock(st.mu);
    const auto me = std::this_thread::get_id();
    const auto onlyMe = [&] {
      for (const auto& entry : st.attached) {
        if (entry.first != me) return false;
      }
      return true;
    };
    // A bridge's own thread detaches shortly after its session closes; give it the time.
    st.changed.wait_for(lock, st.detachTimeout, onlyMe);
    othersAttached = !onlyMe();
    for (const auto& entry : st.attached) {
      if (entry.first != me) st.violation(entry.second, "still attached when the VM was destroyed");
    }
    for (const auto& entry : st.pins) st.violations.push_back(pinText(st, entry.second));
    unexamined.assign(st.violations.begin() + static_cast<std::ptrdiff_t>(st.reportedViolations), st.violations.end());
    st.owner = nullptr;
    if (detail::ThreadState* t = st.current()) st.detach(*t);
  }
  if (!unexamined.empty()) detail::reportUnexaminedViolations(unexamined);
  // Threads that never detached may still use their JNIEnv: the state stays, unowned, for them
  // (and reachable, so that leak checkers know it is kept on purpose).
  if (othersAttached) {
    static std::mutex keptMutex;
    static auto* kept = new std::vector<detail::State*>();  // never destroyed, like what it holds
    std::lock_guard<std::mutex> lock(keptMutex);
    kept->push_back(state_.release());
  }
}

void Vm::setDetachTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard<std::mutex> lock(state_->mu);
  state_->detachTimeout = timeout;
}

JavaVM* Vm::javaVm() { return &state_->vmSlot.vm; }

JNIEnv* Vm::env() {
  std::lock_guard<std::mutex> lock(state_->mu);
  detail::ThreadState* t = attachedCaller(*state_, "Vm::env()");
  return t ? &t->slot.env : nullptr;
}

ClassBuilder Vm::defineClass(const std::string& name, const std::string& superName) {
  std::lock_guard<std::mutex> lock(state_->mu);
  detail::State& st = *state_;
  const auto existing = st.classes.find(name);
  if (existing != st.classes.end()) {
    detail::reportMisuse("class " + name + " is defined already");
    return ClassBuilder(st, existing->second);
  }
  if (name.empty() || name.find('.') != std::string::npos || name[0] == '[' || name.back() == ';') {
    detail::reportMisuse("\"" + name + "\" is not a class name (write com/x/Name)");
  }
  detail::ClassPtr super = st.findClass(superName);
  if (!super) {
    detail::reportMisuse("superclass " + superName + " of " + name + " is not defined");
    super = st.classes.at("java/lang/Object");
  }
  return ClassBuilder(st, st.defineClass(name, super));
}

bool Vm::hasClass(const std::string& name) const {
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->classes.count(name) != 0;
}

Object Vm::classObject(const std::string& name) const {
  std::lock_guard<std::mutex> lock(state_->mu);
  const auto it = state_->classes.find(name);
  return it != state_->classes.end() ? Object(it->second->mirror) : Object();
}

void Vm::setClassLoader(const std::string& className, const Object& loader) {
  std::lock_guard<std::mutex> lock(state_->mu);
  const auto it = state_->classes.find(className);
  if (it == state_->classes.end()) {
    detail::reportMisuse("Vm::setClassLoader: no class " + className);
    return;
  }
  it->second->loader = loader.impl();
}

Object Vm::newObject(const std::string& className, const std::string& signature, const Args& args) {
  std::unique_lock<std::mutex> lock(state_->mu);
  detail::ThreadState* t = attachedCaller(*state_, "Vm::newObject");
  if (!t) return Object();
  std::string problem;
  detail::ObjPtr obj = detail::constructFromJava(lock, *state_, *t, className, signature, args, problem, false);
  if (!problem.empty()) detail::reportMisuse("Vm::newObject: " + problem);
  if (!obj && t->pending) {
    detail::reportMisuse("Vm::newObject: the constructor of " + className + " threw " + Object(t->pending).describe());
    t->pending.reset();
  }
  return Object(obj);
}

Object Vm::newString(const std::u16string& units) {
  std::lock_guard<std::mutex> lock(state_->mu);
  return Object(state_->newString(units));
}

Object Vm::newStringUtf8(const std::string& text) { return newString(detail::fromUtf8(text)); }

Object Vm::newStringOfReportedLength(jsize length) {
  std::lock_guard<std::mutex> lock(state_->mu);
  detail::ObjPtr s = state_->newString(std::u16string());
  s->reportedLength = length;
  return Object(s);
}

Object Vm::newByteArray(const std::vector<jbyte>& bytes) {
  std::lock_guard<std::mutex> lock(state_->mu);
  detail::ObjPtr a = state_->newByteArray(bytes.size());
  a->bytes = bytes;
  return Object(a);
}

Object Vm::newObjectArray(const std::string& elementClassName, const std::vector<Object>& elements) {
  std::lock_guard<std::mutex> lock(state_->mu);
  const detail::ClassPtr element = state_->findClass(elementClassName);
  if (!element) {
    detail::reportMisuse("Vm::newObjectArray: no class " + elementClassName);
    return Object();
  }
  detail::ObjPtr a = state_->newObjectArray(element, 0, nullptr);
  for (const Object& e : elements) {
    if (e && !detail::isSubclass(e.impl()->cls.get(), element.get())) {
      detail::reportMisuse("Vm::newObjectArray: " + e.describe() + " is not a " + elementClassName);
    }
    a->elements.push_back(e.impl());
  }
  return Object(a);
}

Object Vm::resolve(jobject ref) {
  std::lock_guard<std::mutex> lock(state_->mu);
  detail::ThreadState* t = attachedCaller(*state_, "Vm::resolve");
  detail::ObjPtr out;
  if (t) state_->resolve(*t, ref, "Vm::resolve", out);
  return Object(out);
}

jobject Vm::newLocalRef(const Object& object) {
  std::lock_guard<std::mutex> lock(state_->mu);
  detail::ThreadState* t = attachedCaller(*state_, "Vm::newLocalRef");
  return t ? state_->newLocal(*t, object.impl()) : nullptr;
}

jobject Vm::newGlobalRef(const Object& object) {
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->newGlobal(object.impl());
}

Object Vm::pendingException() const { return pendingException(std::this_thread::get_id()); }

Object Vm::pendingException(std::thread::id thread) const {
  std::lock_guard<std::mutex> lock(state_->mu);
  const auto it = state_->attached.find(thread);
  return it == state_->attached.end() ? Object() : Object(it->second->pending);
}

Object Vm::takePendingException() {
  std::lock_guard<std::mutex> lock(state_->mu);
  detail::ThreadState* t = attachedCaller(*state_, "Vm::takePendingException");
  if (!t) return Object();
  Object e(t->pending);
  t->pending.reset();
  t->checkDueFrom.clear();  // the test has looked at the exception
  return e;
}

void Vm::throwNew(const std::string& className, const std::string& message) {
  detail::ThreadState* t = nullptr;
  {
    std::lock_guard<std::mutex> lock(state_->mu);
    t = attachedCaller(*state_, "Vm::throwNew");
  }
  if (t) Env(*state_, *t).throwNew(className, message);
}

std::size_t Vm::liveLocalRefs() const {
  std::lock_guard<std::mutex> lock(state_->mu);
  std::size_t n = 0;
  for (const auto& entry : state_->attached) n += entry.second->liveLocals();
  return n;
}

std::size_t Vm::liveLocalRefs(std::thread::id thread) const {
  std::lock_guard<std::mutex> lock(state_->mu);
  const auto it = state_->attached.find(thread);
  return it == state_->attached.end() ? 0 : it->second->liveLocals();
}

std::size_t Vm::liveGlobalRefs() const {
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->globalCount;
}

std::size_t Vm::liveWeakGlobalRefs() const {
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->weakGlobalCount;
}

std::vector<Object> Vm::globalRefTargets() const {
  std::lock_guard<std::mutex> lock(state_->mu);
  std::vector<Object> out;
  for (const auto& entry : state_->refs) {
    if (entry.second.kind == detail::RefKind::Global) out.emplace_back(entry.second.obj);
  }
  return out;
}

std::size_t Vm::outstandingPins() const {
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->pins.size();
}

std::vector<ThreadInfo> Vm::threads() const {
  std::lock_guard<std::mutex> lock(state_->mu);
  std::vector<ThreadInfo> out;
  for (const auto& t : state_->threads) {
    ThreadInfo info;
    info.id = t->id;
    info.number = t->number;
    info.name = t->name;
    info.attached = t->attached;
    info.liveLocalRefs = t->liveLocals();
    info.peakLocalRefs = t->peakLocals;
    info.pushedFrames = t->pushedFrames();
    info.pendingException = Object(t->pending);
    info.localRefsAtDetach = t->localsAtDetach;
    out.push_back(std::move(info));
  }
  return out;
}

std::size_t Vm::attachedThreadCount() const {
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->attached.size();
}

std::vector<std::string> Vm::violations() const {
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->violations;
}

std::vector<std::string> Vm::takeViolations() {
  std::lock_guard<std::mutex> lock(state_->mu);
  std::vector<std::string> out = std::move(state_->violations);
  state_->violations.clear();
  state_->reportedViolations = 0;
  return out;
}

std::vector<CallRecord> Vm::calls() const {
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->calls;
}

std::vector<CallRecord> Vm::callsTo(const std::string& method) const {
  std::lock_guard<std::mutex> lock(state_->mu);
  std::vector<CallRecord> out;
  for (const CallRecord& c : state_->calls) {
    if (c.method == method) out.push_back(c);
  }
  return out;
}

void Vm::clearCalls() {
  std::lock_guard<std::mutex> lock(state_->mu);
  state_->calls.clear();
}

void Vm::setCallLogging(bool on) {
  std::lock_guard<std::mutex> lock(state_->mu);
  state_->logCalls = on;
}

void Vm::failAllocations(Alloc kind, int count, int after) {
  std::lock_guard<std::mutex> lock(state_->mu);
  state_->failPlans[kind] = detail::FailPlan{after, count};
}

bool Vm::waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  detail::State& st = *state_;
  for (;;) {
    std::uint64_t seen = 0;
    {
      std::lock_guard<std::mutex> lock(st.mu);
      seen = st.generation;
    }
    if (pred()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // Also re-test now and then: the predicate may look at more than this VM.
    std::unique_lock<std::mutex> lock(st.mu);
    st.changed.wait_until(lock, std::min(deadline, now + kPollInterval), [&] { return st.generation != seen; });
  }
}

}  // namespace fakejvm
