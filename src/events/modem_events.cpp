// Builders of the two radio-modem events: many small fields passed one by one, and 128 raw bytes.
#include "event_catalogue.h"

namespace {

constexpr jsize kModemBytes = 128;

// The callback, or null when the object's class lacks it (nothing is built then).
jmethodID FindCallback(const EventContext& context, const EventCase& eventCase) {
  return context.env->GetMethodID(context.apiClass, eventCase.callback, eventCase.signature);
}

jbyteArray NewModemBytes(JNIEnv* env, const EventRecord& record, size_t offset) {
  const jbyteArray bytes = env->NewByteArray(kModemBytes);
  if (bytes == nullptr) return nullptr;
  env->SetByteArrayRegion(bytes, 0, kModemBytes, reinterpret_cast<const jbyte*>(record.Bytes(offset)));
  return bytes;
}

jvalue Int(jint value) {
  jvalue v;
  v.i = value;
  return v;
}

jvalue Byte(uint8_t value) {
  jvalue v;
  v.b = static_cast<jbyte>(value);  // the field's 8 bits: 128 to 255 arrive as -128 to -1
  return v;
}

}  // namespace

const char* CallRFModemStatusEvent(const EventContext& context, const EventCase& eventCase) {
  jmethodID callback = FindCallback(context, eventCase);
  if (callback == nullptr) return eventCase.failureText;
  const EventRecord& r = context.record;
  const jbyteArray bytes = NewModemBytes(context.env, r, 40);
  if (bytes == nullptr) return eventCase.failureText;
  jvalue array;
  array.l = bytes;
  const jvalue arguments[] = {
      Int(r.Param(1)), Int(r.Param(2)), Byte(r.U8(27)),  Byte(r.U8(30)),  Byte(r.U8(28)),
      Byte(r.U8(32)),  Int(r.U8(24)),   Byte(r.U8(29)),  Byte(r.U8(26)),  Byte(r.U8(31)),
      Byte(r.U8(25)),  Int(r.U16(38)),  Int(r.U16(36)),  Int(r.U16(34)),  array,
  };
  context.env->CallVoidMethodA(context.apiObject, callback, arguments);
  return nullptr;
}

const char* CallRFModemStatisticsEvent(const EventContext& context, const EventCase& eventCase) {
  jmethodID callback = FindCallback(context, eventCase);
  if (callback == nullptr) return eventCase.failureText;
  const EventRecord& r = context.record;
  const jbyteArray bytes = NewModemBytes(context.env, r, 46);
  if (bytes == nullptr) return eventCase.failureText;
  jvalue total;
  total.j = static_cast<jlong>(r.U32(36));  // unsigned: all bits set is 4294967295
  jvalue array;
  array.l = bytes;
  const jvalue arguments[] = {
      Int(r.Param(1)), Int(r.Param(2)), Int(r.U16(26)), Int(r.U16(32)), Int(r.U16(24)), Int(r.U16(40)),
      Int(r.U16(42)),  Int(r.U16(28)),  Int(r.U16(44)), Int(r.U16(30)), total,          array,
  };
  context.env->CallVoidMethodA(context.apiObject, callback, arguments);
  return nullptr;
}
