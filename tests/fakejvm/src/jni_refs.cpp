// JNI functions about references: local frames, local and global references, identity.
#include "entry.h"
#include "jni_tables.h"

namespace fakejvm::detail {

namespace {

jint JNICALL pushLocalFrame(JNIEnv* env, jint capacity) {
  Entry e(env, "PushLocalFrame", Pending::Allowed);
  if (!e.ok()) return JNI_ERR;
  if (capacity < 0) {
    e.violation("negative capacity");
    return JNI_ERR;
  }
  if (e.state().allocationFails(Alloc::LocalFrame)) {
    e.raise("java/lang/OutOfMemoryError", "could not allocate a local frame");
    return JNI_ENOMEM;
  }
  Frame frame;
  frame.capacity = static_cast<std::size_t>(capacity) + kLocalRefAllowance;
  e.thread().frames.push_back(std::move(frame));
  return JNI_OK;
}

jobject JNICALL popLocalFrame(JNIEnv* env, jobject result) {
  Entry e(env, "PopLocalFrame", Pending::Allowed);
  if (!e.ok()) return nullptr;
  ThreadState& thread = e.thread();
  if (thread.frames.size() < 2 || thread.frames.back().nativeBoundary) {
    e.violation("PopLocalFrame without a matching PushLocalFrame");
    return nullptr;
  }
  ObjPtr kept;
  e.resolve(result, kept);
  e.state().freeFrame(thread, thread.frames.size() - 1, DeadReason::FramePopped);
  thread.frames.pop_back();
  return e.local(kept);
}

jint JNICALL ensureLocalCapacity(JNIEnv* env, jint capacity) {
  Entry e(env, "EnsureLocalCapacity", Pending::Forbidden);
  if (!e.ok()) return JNI_ERR;
  if (capacity < 0) {
    e.violation("negative capacity");
    return JNI_ERR;
  }
  if (e.state().allocationFails(Alloc::LocalFrame)) {
    e.raise("java/lang/OutOfMemoryError", "could not ensure local capacity");
    return JNI_ENOMEM;
  }
  Frame& top = e.thread().frames.back();
  if (static_cast<std::size_t>(capacity) > top.capacity) {
    top.capacity = static_cast<std::size_t>(capacity) + top.refs.size() + kLocalRefAllowance;
  }
  return JNI_OK;
}

jobject JNICALL newGlobalRef(JNIEnv* env, jobject obj) {
  Entry e(env, "NewGlobalRef", Pending::Forbidden);
  ObjPtr o;
  if (!e.ok() || !e.resolve(obj, o) || !o) return nullptr;
  if (e.state().allocationFails(Alloc::GlobalRef)) return nullptr;
  return e.state().newGlobal(o);
}

jweak JNICALL newWeakGlobalRef(JNIEnv* env, jobject obj) {
  Entry e(env, "NewWeakGlobalRef", Pending::Forbidden);
  ObjPtr o;
  if (!e.ok() || !e.resolve(obj, o) || !o) return nullptr;
  if (e.state().allocationFails(Alloc::GlobalRef)) {
    e.raise("java/lang/OutOfMemoryError", "could not allocate a weak global reference");
    return nullptr;
  }
  return e.state().newGlobal(o, RefKind::WeakGlobal);
}

// DeleteGlobalRef and DeleteWeakGlobalRef: each takes only its own kind of reference.
void deleteGlobal(JNIEnv* env, jobject ref, RefKind kind, const char* fn, const char* handle, DeadReason reason) {
  Entry e(env, fn, Pending::Allowed);
  if (!e.ok() || !ref) return;
  State& st = e.state();
  const auto id = reinterpret_cast<std::uintptr_t>(ref);
  const auto it = st.refs.find(id);
  if (it == st.refs.end()) {
    e.violation("bad reference: " + st.describeBadRef(e.thread(), ref));
    return;
  }
  if (it->second.kind != kind) {
    const char* other = it->second.kind == RefKind::Local    ? "a local reference"
                        : it->second.kind == RefKind::Global ? "a global reference"
                                                             : "a weak global reference";
    e.violation(std::string("Invalid ") + handle + " JNI handle passed to " + fn + " (" + other + ")");
    return;
  }
  st.refs.erase(it);
  st.bury(id, reason, e.thread().number);
  --(kind == RefKind::WeakGlobal ? st.weakGlobalCount : st.globalCount);
}

void JNICALL deleteGlobalRef(JNIEnv* env, jobject ref) {
  deleteGlobal(env, ref, RefKind::Global, "DeleteGlobalRef", "global", DeadReason::DeletedGlobal);
}

void JNICALL deleteWeakGlobalRef(JNIEnv* env, jweak ref) {
  deleteGlobal(env, ref, RefKind::WeakGlobal, "DeleteWeakGlobalRef", "weak global", DeadReason::DeletedWeakGlobal);
}

void JNICALL deleteLocalRef(JNIEnv* env, jobject ref) {
  Entry e(env, "DeleteLocalRef", Pending::Allowed);
  if (!e.ok() || !ref) return;
  State& st = e.state();
  const auto id = reinterpret_cast<std::uintptr_t>(ref);
  const auto it = st.refs.find(id);
  if (it != st.refs.end() && it->second.kind != RefKind::Local) {
    e.violation("Invalid local JNI handle passed to DeleteLocalRef (a global reference)");
    return;
  }
  if (it == st.refs.end() || it->second.owner != &e.thread()) {
    e.violation("bad reference: " + st.describeBadRef(e.thread(), ref));
    return;
  }
  e.thread().frames[it->second.frame].refs.erase(id);
  st.refs.erase(it);
  st.bury(id, DeadReason::DeletedLocal, e.thread().number);
}

jobject JNICALL newLocalRef(JNIEnv* env, jobject ref) {
  Entry e(env, "NewLocalRef", Pending::Forbidden);
  ObjPtr o;
  if (!e.ok() || !e.resolve(ref, o)) return nullptr;
  return e.local(o);
}

jboolean JNICALL isSameObject(JNIEnv* env, jobject a, jobject b) {
  Entry e(env, "IsSameObject", Pending::Allowed);
  ObjPtr x;
  ObjPtr y;
  if (!e.ok() || !e.resolve(a, x) || !e.resolve(b, y)) return JNI_FALSE;
  return x == y ? JNI_TRUE : JNI_FALSE;
}

jobjectRefType JNICALL getObjectRefType(JNIEnv* env, jobject ref) {
  Entry e(env, "GetObjectRefType", Pending::Forbidden);
  if (!e.ok() || !ref) return JNIInvalidRefType;
  const auto it = e.state().refs.find(reinterpret_cast<std::uintptr_t>(ref));
  if (it == e.state().refs.end()) return JNIInvalidRefType;
  if (it->second.kind == RefKind::Global) return JNIGlobalRefType;
  if (it->second.kind == RefKind::WeakGlobal) return JNIWeakGlobalRefType;
  return it->second.owner == &e.thread() ? JNILocalRefType : JNIInvalidRefType;
}

}  // namespace

void installReferenceFunctions(JNINativeInterface_& t) {
  t.PushLocalFrame = &pushLocalFrame;
  t.PopLocalFrame = &popLocalFrame;
  t.EnsureLocalCapacity = &ensureLocalCapacity;
  t.NewGlobalRef = &newGlobalRef;
  t.DeleteGlobalRef = &deleteGlobalRef;
  t.NewWeakGlobalRef = &newWeakGlobalRef;
  t.DeleteWeakGlobalRef = &deleteWeakGlobalRef;
  t.DeleteLocalRef = &deleteLocalRef;
  t.NewLocalRef = &newLocalRef;
  t.IsSameObject = &isSameObject;
  t.GetObjectRefType = &getObjectRefType;
}

}  // namespace fakejvm::detail
