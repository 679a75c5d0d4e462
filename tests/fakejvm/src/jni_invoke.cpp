// The invocation interface (the JavaVM's functions) and the JNIEnv functions that lead to it.
#include "entry.h"
#include "jni_tables.h"
#include "misuse.h"

namespace fakejvm::detail {

namespace {

bool knownVersion(jint version) {
  switch (version) {
    case JNI_VERSION_1_1: case JNI_VERSION_1_2: case JNI_VERSION_1_4: case JNI_VERSION_1_6:
    case JNI_VERSION_1_8: case JNI_VERSION_9: case JNI_VERSION_10:
      return true;
    default:
      return false;
  }
}

State* stateOf(JavaVM* vm, const char* fn) {
  auto* slot = reinterpret_cast<VmSlot*>(vm);
  if (!vm || slot->magic != kVmMagic) {
    reportMisuse(std::string(fn) + " called with a JavaVM that no live fake VM gave out");
    return nullptr;
  }
  return slot->state;
}

jint attach(JavaVM* vm, void** penv, void* args, const char* fn) {
  State* st = stateOf(vm, fn);
  if (!st) return JNI_ERR;
  std::lock_guard<std::mutex> lock(st->mu);
  if (!penv) {
    st->violation(st->current(), std::string(fn) + ": null JNIEnv pointer");
    return JNI_ERR;
  }
  if (ThreadState* already = st->current()) {
    *penv = &already->slot.env;  // attaching an attached thread changes nothing
    return JNI_OK;
  }
  std::string name;
  if (args) {
    const auto* a = static_cast<const JavaVMAttachArgs*>(args);
    if (!knownVersion(a->version) || a->version < JNI_VERSION_1_2) return JNI_EVERSION;
    if (a->name) name = a->name;
  }
  *penv = &st->attach(name).slot.env;
  return JNI_OK;
}

jint JNICALL attachCurrentThread(JavaVM* vm, void** penv, void* args) {
  return attach(vm, penv, args, "AttachCurrentThread");
}

jint JNICALL attachCurrentThreadAsDaemon(JavaVM* vm, void** penv, void* args) {
  return attach(vm, penv, args, "AttachCurrentThreadAsDaemon");
}

jint JNICALL detachCurrentThread(JavaVM* vm) {
  State* st = stateOf(vm, "DetachCurrentThread");
  if (!st) return JNI_ERR;
  std::lock_guard<std::mutex> lock(st->mu);
  ThreadState* thread = st->current();
  if (!thread) return JNI_EDETACHED;
  for (const Frame& f : thread->frames) {
    if (f.nativeBoundary) {
      st->violation(thread, "DetachCurrentThread: the thread is running a native method called from Java");
      return JNI_ERR;
    }
  }
  st->detach(*thread);  // a pending exception or unpopped frames are simply dropped
  return JNI_OK;
}

jint JNICALL getEnv(JavaVM* vm, void** penv, jint version) {
  State* st = stateOf(vm, "GetEnv");
  if (!st) return JNI_ERR;
  std::lock_guard<std::mutex> lock(st->mu);
  if (!penv) {
    st->violation(st->current(), "GetEnv: null JNIEnv pointer");
    return JNI_ERR;
  }
  *penv = nullptr;
  if (!knownVersion(version)) return JNI_EVERSION;
  ThreadState* thread = st->current();
  if (!thread) return JNI_EDETACHED;
  *penv = &thread->slot.env;
  return JNI_OK;
}

jint JNICALL destroyJavaVM(JavaVM* vm) {
  State* st = stateOf(vm, "DestroyJavaVM");
  if (!st) return JNI_ERR;
  std::lock_guard<std::mutex> lock(st->mu);
  st->violation(st->current(), "unimplemented: DestroyJavaVM");
  return JNI_ERR;
}

jint JNICALL getVersion(JNIEnv* env) {
  Entry e(env, "GetVersion", Pending::Forbidden);
  return e.ok() ? JNI_VERSION_10 : 0;
}

jint JNICALL getJavaVM(JNIEnv* env, JavaVM** vm) {
  Entry e(env, "GetJavaVM", Pending::Forbidden);
  if (!e.ok()) return JNI_ERR;
  if (!vm) {
    e.violation("null JavaVM pointer");
    return JNI_ERR;
  }
  *vm = &e.state().vmSlot.vm;
  return JNI_OK;
}

}  // namespace

void installVmFunctions(JNINativeInterface_& t) {
  t.GetVersion = &getVersion;
  t.GetJavaVM = &getJavaVM;
}

const JNIInvokeInterface_* invokeInterface() {
  static const JNIInvokeInterface_ table = [] {
    JNIInvokeInterface_ t{};
    t.DestroyJavaVM = &destroyJavaVM;
    t.AttachCurrentThread = &attachCurrentThread;
    t.DetachCurrentThread = &detachCurrentThread;
    t.GetEnv = &getEnv;
    t.AttachCurrentThreadAsDaemon = &attachCurrentThreadAsDaemon;
    return t;
  }();
  return &table;
}

}  // namespace fakejvm::detail
