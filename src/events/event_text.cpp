#include "event_text.h"

jstring NewRecordText(JNIEnv* env, const EventRecord& record, size_t offset, size_t limit) {
  const size_t units = record.TextUnits(offset, limit);
  return env->NewString(reinterpret_cast<const jchar*>(record.Bytes(offset)), static_cast<jsize>(units));
}

jstring NewEmptyText(JNIEnv* env) {
  static const jchar kEmpty[1] = {0};
  return env->NewString(kEmpty, 0);
}
