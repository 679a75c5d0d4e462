// The catalogue of events: for each type code that has a case, the Java callback it reaches, the
// callback's signature, how its arguments come out of the record, and the text traced when it cannot be
// delivered. A few builders walk these rows.
#ifndef LUMAPIJ_EVENT_CATALOGUE_H
#define LUMAPIJ_EVENT_CATALOGUE_H

#include <jni.h>

#include <stddef.h>
#include <stdint.h>

#include "event_record.h"
#include "event_span.h"

// What a case works with: the dispatch's own JNIEnv and object, taken when it started, and the class of
// that object, fetched once per event.
struct EventContext {
  JNIEnv* env;
  jobject apiObject;
  jclass apiClass;
  EventRecord record;
};

// Where a plain event's callback argument comes from.
enum EventArgument : uint8_t {
  ARG_NONE = 0,
  ARG_PARAM1,
  ARG_PARAM2,
  ARG_PARAM3,
  ARG_PARAM4,
  ARG_TEXT,            // the UTF-16 text at offset 24
  ARG_TEXT_IF_LENGTH,  // the text at 24 when TextLength is above zero, else the empty string
};
enum { MAX_EVENT_ARGUMENTS = 6 };

struct EventCase;
// Builds the arguments and calls the callback. Returns null when the callback was called, or the
// case's failure text when the event could not be delivered.
typedef const char* (*EventBuilder)(const EventContext& context, const EventCase& eventCase);

struct EventCase {
  uint32_t code;
  const char* event;        // eMsg_<Name>
  const char* callback;     // fire_eMsg_<Name>
  const char* signature;    // JNI signature of the callback
  const char* failureText;  // traced when the event cannot be delivered
  EventBuilder build;
  EventArgument arguments[MAX_EVENT_ARGUMENTS];  // for plain events; ARG_NONE ends the list
  RecordSpan span;                               // the bytes of the record that the case reads
};

// The case of a type code, or null for a code without one.
const EventCase* FindEventCase(uint32_t code);

// Every case, in ascending order of code.
const EventCase* EventCases(size_t* count);

// Builder of the plain events: numbers from the header and at most one text.
const char* CallPlainEvent(const EventContext& context, const EventCase& eventCase);
// Builders of the events that carry a value object (object_events.cpp).
const char* CallConnectionInfoEvent(const EventContext& context, const EventCase& eventCase);
const char* CallNetworkCapabilitiesEvent(const EventContext& context, const EventCase& eventCase);
const char* CallNetworkStatusEvent(const EventContext& context, const EventCase& eventCase);
const char* CallNetworkAdaptersEvent(const EventContext& context, const EventCase& eventCase);
// Builders of the radio-modem events, which carry many small fields and a byte array (modem_events.cpp).
const char* CallRFModemStatusEvent(const EventContext& context, const EventCase& eventCase);
const char* CallRFModemStatisticsEvent(const EventContext& context, const EventCase& eventCase);

#endif  // LUMAPIJ_EVENT_CATALOGUE_H
