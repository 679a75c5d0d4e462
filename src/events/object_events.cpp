// Builders of the events whose callback receives a value object made from the record's payload. Each
// finds the value class and its constructor first, builds the object, then looks up the callback.
#include <winsock2.h>

#include <string.h>

#include "binding/jni_helpers.h"
#include "event_catalogue.h"
#include "event_text.h"
#include "value_class.h"

namespace {

struct ValueClass {
  jclass cls = nullptr;  // local reference, freed with the dispatch's frame
  jmethodID constructor = nullptr;
};

bool FindClassAndConstructor(const EventContext& context, const char* name, const char* constructorSignature,
                             ValueClass* value) {
  value->cls = FindValueClass(context.env, context.apiClass, name);
  if (value->cls == nullptr) return false;
  value->constructor = context.env->GetMethodID(value->cls, "<init>", constructorSignature);
  return value->constructor != nullptr;
}

jboolean FlagAt(const EventRecord& record, size_t offset) {
  return static_cast<jboolean>(record.U8(offset) != 0);  // the low 8 bits of the 32-bit flag decide
}

// Calls the callback with Param1, Param2 and the new object; the failure text when it is missing.
const char* Deliver(const EventContext& context, const EventCase& eventCase, jobject value) {
  if (value == nullptr) return eventCase.failureText;
  JNIEnv* env = context.env;
  jmethodID callback = env->GetMethodID(context.apiClass, eventCase.callback, eventCase.signature);
  if (callback == nullptr) return eventCase.failureText;
  jvalue arguments[3];
  arguments[0].i = context.record.Param(1);
  arguments[1].i = context.record.Param(2);
  arguments[2].l = value;
  env->CallVoidMethodA(context.apiObject, callback, arguments);
  return nullptr;
}

// Dotted-decimal text of the IPv4 address at `offset` (network byte order, first octet lowest); the
// empty string when it cannot be written.
jstring NewAddressText(JNIEnv* env, const EventRecord& record, size_t offset) {
  in_addr address;
  memcpy(&address, record.Bytes(offset), sizeof address);
  const char* narrow = inet_ntoa(address);
  if (narrow == nullptr) return NewEmptyText(env);
  WCHAR wide[sizeof "255.255.255.255"];
  const int length = lstrlenA(narrow);
  if (length + 1 > static_cast<int>(sizeof wide / sizeof wide[0])) return NewEmptyText(env);
  AnsiToWide(wide, narrow, length + 1);
  return env->NewString(reinterpret_cast<const jchar*>(wide), static_cast<jsize>(wcslen(wide)));
}

}  // namespace

const char* CallConnectionInfoEvent(const EventContext& context, const EventCase& eventCase) {
  JNIEnv* env = context.env;
  const EventRecord& record = context.record;
  ValueClass info;
  if (!FindClassAndConstructor(context, "com/Korvex/Airvane/API/eConnectionInfo",
                      "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZZZZ)V", &info)) {
    return eventCase.failureText;
  }
  const jstring text = NewRecordText(env, record, 56);
  if (text == nullptr) return eventCase.failureText;
  const jstring second = NewAddressText(env, record, 32);
  if (second == nullptr) return eventCase.failureText;
  const jstring first = NewAddressText(env, record, 28);
  if (first == nullptr) return eventCase.failureText;

  jvalue arguments[9];
  arguments[0].i = record.I32(24);
  arguments[1].l = first;
  arguments[2].l = second;
  arguments[3].l = text;
  for (int i = 0; i < 5; ++i) arguments[4 + i].z = FlagAt(record, 36 + 4 * i);
  return Deliver(context, eventCase, env->NewObjectA(info.cls, info.constructor, arguments));
}

const char* CallNetworkCapabilitiesEvent(const EventContext& context, const EventCase& eventCase) {
  JNIEnv* env = context.env;
  ValueClass capabilities;
  if (!FindClassAndConstructor(context, "com/Korvex/Airvane/API/eNetworkCapabilities", "(III)V", &capabilities)) {
    return eventCase.failureText;
  }
  jvalue arguments[3];
  for (int i = 0; i < 3; ++i) arguments[i].i = context.record.I32(24 + 4 * i);
  return Deliver(context, eventCase, env->NewObjectA(capabilities.cls, capabilities.constructor, arguments));
}

const char* CallNetworkStatusEvent(const EventContext& context, const EventCase& eventCase) {
  JNIEnv* env = context.env;
  ValueClass status;
  if (!FindClassAndConstructor(context, "com/Korvex/Airvane/API/eNetworkStatus", "(ZZZZ)V", &status)) {
    return eventCase.failureText;
  }
  jvalue arguments[4];
  for (int i = 0; i < 4; ++i) arguments[i].z = FlagAt(context.record, 24 + 4 * i);
  return Deliver(context, eventCase, env->NewObjectA(status.cls, status.constructor, arguments));
}

namespace {

constexpr jsize kAdapterSlots = 10;
constexpr size_t kAdapterNames = 32;
constexpr size_t kAdapterSlotBytes = 256;
constexpr size_t kAdapterNameUnits = 127;  // the last unit of a slot belongs to the terminator

}  // namespace

const char* CallNetworkAdaptersEvent(const EventContext& context, const EventCase& eventCase) {
  JNIEnv* env = context.env;
  const EventRecord& record = context.record;
  // The array is built before any lookup that can fail, as it always was.
  const jstring empty = env->NewStringUTF("");
  if (empty == nullptr) return eventCase.failureText;
  const jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) return eventCase.failureText;
  const jobjectArray names = env->NewObjectArray(kAdapterSlots, stringClass, empty);
  if (names == nullptr) return eventCase.failureText;

  // The array holds ten names; any further ones are not read, and the count passed on is what was
  // delivered, so that a loop over it stays inside the array.
  const uint32_t listed = record.U32(24);
  const jsize delivered = listed < static_cast<uint32_t>(kAdapterSlots) ? static_cast<jsize>(listed) : kAdapterSlots;
  for (jsize i = 0; i < delivered; ++i) {
    ScopedLocalRef<jstring> name(
        env, NewRecordText(env, record, kAdapterNames + kAdapterSlotBytes * static_cast<size_t>(i), kAdapterNameUnits));
    if (!name) return eventCase.failureText;
    env->SetObjectArrayElement(names, i, name.get());
    if (env->ExceptionCheck()) return eventCase.failureText;
  }

  ValueClass adapters;
  if (!FindClassAndConstructor(context, "com/Korvex/Airvane/API/eNetworkAdapters", "(II[Ljava/lang/String;)V", &adapters)) {
    return eventCase.failureText;
  }
  jvalue arguments[3];
  arguments[0].i = delivered;
  arguments[1].i = record.I32(28);
  arguments[2].l = names;
  return Deliver(context, eventCase, env->NewObjectA(adapters.cls, adapters.constructor, arguments));
}
