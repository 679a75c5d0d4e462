#include "entry.h"

#include "misuse.h"
#include "text.h"

namespace fakejvm::detail {

namespace {

std::string describeThrowable(const ObjPtr& t) {
  std::string text = t->cls->name;
  std::lock_guard<std::mutex> lock(t->mu);
  const auto it = t->props.find("message");
  if (it != t->props.end() && it->second.isObject() && !it->second.isNull()) {
    text += ": " + toUtf8(it->second.asObject().impl()->chars);
  }
  return text;
}

}  // namespace

Entry::Entry(JNIEnv* env, std::string fn, Pending pending) : fn_(std::move(fn)) {
  auto* slot = reinterpret_cast<EnvSlot*>(env);
  if (!env || slot->magic != kEnvMagic) {
    reportMisuse(fn_ + " called with a JNIEnv that no fake VM gave out");
    return;
  }
  state_ = slot->state;
  lock_ = std::unique_lock<std::mutex>(state_->mu);
  ThreadState* thread = slot->thread;
  if (!thread->attached) {
    state_->violation(thread, fn_ + ": JNIEnv used after its thread detached");
    return;
  }
  if (thread->id != std::this_thread::get_id()) {
    // HotSpot: "Using JNIEnv in the wrong thread". The call goes on as the JNIEnv's own thread.
    ThreadState* caller = state_->current();
    state_->violation(thread, fn_ + ": JNIEnv used on a thread it does not belong to (called from " +
                                  (caller ? caller->label() : std::string("an unattached thread")) + ")");
  }
  thread_ = thread;
  if (pending == Pending::Forbidden) {
    if (thread_->pending) {
      violation("JNI call made with exception pending (" + describeThrowable(thread_->pending) + ")");
    }
    if (!thread_->checkDueFrom.empty()) {
      violation("JNI call made without checking exceptions when required to from " + thread_->checkDueFrom);
      thread_->checkDueFrom.clear();
    }
  }
}

Entry::~Entry() {
  if (!thread_ || thread_->frames.empty()) return;
  Frame& top = thread_->frames.back();
  const std::size_t live = top.refs.size();
  if (live > top.capacity) {
    violation("JNI local refs: " + std::to_string(live) + ", exceeds capacity: " + std::to_string(top.capacity));
    top.capacity = live + kLocalRefAllowance;  // complain once per excess, as HotSpot does
  }
  state_->changedState();
}

void Entry::violation(const std::string& text) { state_->violation(thread_, fn_ + ": " + text); }

bool Entry::resolve(jobject ref, ObjPtr& out) { return state_->resolve(*thread_, ref, fn_, out); }

bool Entry::resolveClass(jclass ref, ClassPtr& out) {
  out.reset();
  ObjPtr obj;
  if (!resolve(ref, obj)) return false;
  if (!obj) {
    violation("JNI received a null class");
    return false;
  }
  if (obj->kind != ObjKind::Class || !obj->mirrorOf) {
    violation("JNI received a class argument that is not a class (a " + obj->cls->name + ")");
    return false;
  }
  out = state_->findClass(obj->mirrorOf->name);
  return static_cast<bool>(out);
}

jobject Entry::local(const ObjPtr& obj) { return state_->newLocal(*thread_, obj); }

void Entry::raise(const std::string& className, const std::string& message) {
  state_->raise(*thread_, className, message);
}

}  // namespace fakejvm::detail
