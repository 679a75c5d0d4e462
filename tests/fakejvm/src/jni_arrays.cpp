// JNI functions about arrays: object arrays and byte arrays.
#include <algorithm>
#include <cstring>

#include "entry.h"
#include "jni_tables.h"
#include "pins.h"

namespace fakejvm::detail {

namespace {

bool resolveArray(Entry& e, jarray arr, ObjKind kind, ObjPtr& out) {
  if (!e.resolve(arr, out)) return false;
  const bool isArray = out && (out->kind == ObjKind::ObjectArray || out->kind == ObjKind::ByteArray);
  if (!isArray) {
    e.violation("Non-array passed to JNI array operations (" + (out ? "a " + out->cls->name : std::string("null")) + ")");
    return false;
  }
  if (out->kind != kind) {
    e.violation(kind == ObjKind::ObjectArray ? "Object array expected but not received for JNI array operation"
                                             : "Array element type mismatch in JNI (a " + out->cls->name + ")");
    return false;
  }
  return true;
}

bool indexInside(Entry& e, jsize index, std::size_t length) {
  if (index < 0 || static_cast<std::size_t>(index) >= length) {
    e.raise("java/lang/ArrayIndexOutOfBoundsException",
            "Index " + std::to_string(index) + " out of bounds for length " + std::to_string(length));
    return false;
  }
  return true;
}

bool regionInside(Entry& e, jsize start, jsize len, std::size_t length, const void* buf) {
  if (start < 0 || len < 0 || static_cast<std::size_t>(start) + static_cast<std::size_t>(len) > length) {
    e.raise("java/lang/ArrayIndexOutOfBoundsException",
            "Array region " + std::to_string(start) + ".." + std::to_string(static_cast<long long>(start) + len) +
                " out of bounds for length " + std::to_string(length));
    return false;
  }
  if (!buf && len > 0) {
    e.violation("null buffer");
    return false;
  }
  return true;
}

jsize JNICALL getArrayLength(JNIEnv* env, jarray arr) {
  Entry e(env, "GetArrayLength", Pending::Forbidden);
  ObjPtr a;
  if (!e.ok() || !e.resolve(arr, a)) return 0;
  if (!a || (a->kind != ObjKind::ObjectArray && a->kind != ObjKind::ByteArray)) {
    e.violation("Non-array passed to JNI array operations");
    return 0;
  }
  std::lock_guard<std::mutex> lock(a->mu);
  return static_cast<jsize>(a->kind == ObjKind::ObjectArray ? a->elements.size() : a->bytes.size());
}

jobjectArray JNICALL newObjectArray(JNIEnv* env, jsize len, jclass elementClass, jobject init) {
  Entry e(env, "NewObjectArray", Pending::Forbidden);
  ClassPtr cls;
  ObjPtr first;
  if (!e.ok() || !e.resolveClass(elementClass, cls) || !e.resolve(init, first)) return nullptr;
  if (len < 0) {
    e.raise("java/lang/NegativeArraySizeException", std::to_string(len));
    return nullptr;
  }
  if (first && !isSubclass(first->cls.get(), cls.get())) {
    // HotSpot stores it without a test, making an array that holds what it cannot hold.
    e.violation("the initial element, a " + first->cls->name + ", is not a " + cls->name);
  }
  if (e.state().allocationFails(Alloc::ObjectArray)) {
    e.raise("java/lang/OutOfMemoryError", "Java heap space");
    return nullptr;
  }
  return static_cast<jobjectArray>(e.local(e.state().newObjectArray(cls, static_cast<std::size_t>(len), first)));
}

jobject JNICALL getObjectArrayElement(JNIEnv* env, jobjectArray arr, jsize index) {
  Entry e(env, "GetObjectArrayElement", Pending::Forbidden);
  ObjPtr a;
  if (!e.ok() || !resolveArray(e, arr, ObjKind::ObjectArray, a)) return nullptr;
  ObjPtr element;
  {
    std::lock_guard<std::mutex> lock(a->mu);
    if (!indexInside(e, index, a->elements.size())) return nullptr;
    element = a->elements[static_cast<std::size_t>(index)];
  }
  return e.local(element);
}

void JNICALL setObjectArrayElement(JNIEnv* env, jobjectArray arr, jsize index, jobject value) {
  Entry e(env, "SetObjectArrayElement", Pending::Forbidden);
  ObjPtr a;
  ObjPtr v;
  if (!e.ok() || !resolveArray(e, arr, ObjKind::ObjectArray, a) || !e.resolve(value, v)) return;
  if (v && a->cls->component && !isSubclass(v->cls.get(), a->cls->component.get())) {
    e.raise("java/lang/ArrayStoreException", "arraycopy: element type mismatch: " + v->cls->name +
                                                 " stored in " + a->cls->name);
    return;
  }
  std::lock_guard<std::mutex> lock(a->mu);
  if (!indexInside(e, index, a->elements.size())) return;
  a->elements[static_cast<std::size_t>(index)] = v;
}

jbyteArray JNICALL newByteArray(JNIEnv* env, jsize len) {
  Entry e(env, "NewByteArray", Pending::Forbidden);
  if (!e.ok()) return nullptr;
  if (len < 0) {
    e.raise("java/lang/NegativeArraySizeException", std::to_string(len));
    return nullptr;
  }
  if (e.state().allocationFails(Alloc::ByteArray)) {
    e.raise("java/lang/OutOfMemoryError", "Java heap space");
    return nullptr;
  }
  return static_cast<jbyteArray>(e.local(e.state().newByteArray(static_cast<std::size_t>(len))));
}

void JNICALL getByteArrayRegion(JNIEnv* env, jbyteArray arr, jsize start, jsize len, jbyte* buf) {
  Entry e(env, "GetByteArrayRegion", Pending::Forbidden);
  ObjPtr a;
  if (!e.ok() || !resolveArray(e, arr, ObjKind::ByteArray, a)) return;
  std::lock_guard<std::mutex> lock(a->mu);
  if (!regionInside(e, start, len, a->bytes.size(), buf)) return;
  if (len > 0) std::memcpy(buf, a->bytes.data() + start, static_cast<std::size_t>(len));
}

void JNICALL setByteArrayRegion(JNIEnv* env, jbyteArray arr, jsize start, jsize len, const jbyte* buf) {
  Entry e(env, "SetByteArrayRegion", Pending::Forbidden);
  ObjPtr a;
  if (!e.ok() || !resolveArray(e, arr, ObjKind::ByteArray, a)) return;
  std::lock_guard<std::mutex> lock(a->mu);
  if (!regionInside(e, start, len, a->bytes.size(), buf)) return;
  if (len > 0) std::memcpy(a->bytes.data() + start, buf, static_cast<std::size_t>(len));
}

jbyte* JNICALL getByteArrayElements(JNIEnv* env, jbyteArray arr, jboolean* isCopy) {
  Entry e(env, "GetByteArrayElements", Pending::Forbidden);
  ObjPtr a;
  if (!e.ok() || !resolveArray(e, arr, ObjKind::ByteArray, a)) return nullptr;
  if (e.state().allocationFails(Alloc::StringChars)) {
    e.raise("java/lang/OutOfMemoryError", "could not copy the array's elements");
    return nullptr;
  }
  if (isCopy) *isCopy = JNI_TRUE;
  std::lock_guard<std::mutex> lock(a->mu);
  return static_cast<jbyte*>(lend(e.state(), PinKind::ByteElements, a, a->bytes.data(), a->bytes.size(), e.thread().number));
}

void JNICALL releaseByteArrayElements(JNIEnv* env, jbyteArray arr, jbyte* elems, jint mode) {
  Entry e(env, "ReleaseByteArrayElements", Pending::Allowed);
  ObjPtr a;
  if (!e.ok() || !resolveArray(e, arr, ObjKind::ByteArray, a) || !elems) return;
  if (mode != 0 && mode != JNI_COMMIT && mode != JNI_ABORT) {
    e.violation("Unrecognized array release mode " + std::to_string(mode));
    return;
  }
  if (mode == JNI_COMMIT) {
    const auto it = e.state().pins.find(elems);
    if (it == e.state().pins.end() || it->second.kind != PinKind::ByteElements || it->second.source != a) {
      e.violation("called on something not allocated by GetByteArrayElements for this array");
      return;
    }
    std::lock_guard<std::mutex> lock(a->mu);
    std::memcpy(a->bytes.data(), elems, std::min(a->bytes.size(), it->second.size));
    return;
  }
  Pin pin;
  std::string problem;
  if (!takeBack(e.state(), PinKind::ByteElements, a, elems, pin, problem)) {
    e.violation(problem);
    return;
  }
  if (mode == 0) {
    std::lock_guard<std::mutex> lock(a->mu);
    std::memcpy(a->bytes.data(), pin.buffer.get(), std::min(a->bytes.size(), pin.size));
  }
}

}  // namespace

void installArrayFunctions(JNINativeInterface_& t) {
  t.GetArrayLength = &getArrayLength;
  t.NewObjectArray = &newObjectArray;
  t.GetObjectArrayElement = &getObjectArrayElement;
  t.SetObjectArrayElement = &setObjectArrayElement;
  t.NewByteArray = &newByteArray;
  t.GetByteArrayRegion = &getByteArrayRegion;
  t.SetByteArrayRegion = &setByteArrayRegion;
  t.GetByteArrayElements = &getByteArrayElements;
  t.ReleaseByteArrayElements = &releaseByteArrayElements;
}

}  // namespace fakejvm::detail
