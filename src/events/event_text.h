// Java strings made from the texts inside event records.
#ifndef LUMAPIJ_EVENT_TEXT_H
#define LUMAPIJ_EVENT_TEXT_H

#include <jni.h>

#include "event_record.h"

// A String of the UTF-16 units at `offset`, up to the first zero unit (at most `limit` units), with no
// code-page conversion. Null, with an exception pending, when the virtual machine cannot make it.
jstring NewRecordText(JNIEnv* env, const EventRecord& record, size_t offset, size_t limit = SIZE_MAX);

// The empty String.
jstring NewEmptyText(JNIEnv* env);

#endif  // LUMAPIJ_EVENT_TEXT_H
