// The builder of events whose callback takes header values and at most one text.
#include "event_catalogue.h"
#include "event_text.h"

const char* CallPlainEvent(const EventContext& context, const EventCase& eventCase) {
  JNIEnv* env = context.env;
  jmethodID callback = env->GetMethodID(context.apiClass, eventCase.callback, eventCase.signature);
  if (callback == nullptr) return eventCase.failureText;

  jvalue arguments[MAX_EVENT_ARGUMENTS] = {};
  int count = 0;
  for (EventArgument source : eventCase.arguments) {
    if (source == ARG_NONE) break;
    jvalue& argument = arguments[count++];
    switch (source) {
      case ARG_PARAM1: argument.i = context.record.Param(1); break;
      case ARG_PARAM2: argument.i = context.record.Param(2); break;
      case ARG_PARAM3: argument.i = context.record.Param(3); break;
      case ARG_PARAM4: argument.i = context.record.Param(4); break;
      case ARG_TEXT:
      case ARG_TEXT_IF_LENGTH: {
        const bool present = source == ARG_TEXT || context.record.TextLength() > 0;
        argument.l = present ? NewRecordText(env, context.record, RECORD_PAYLOAD) : NewEmptyText(env);
        if (argument.l == nullptr) return eventCase.failureText;  // the error stays pending for the frame
        break;
      }
      case ARG_NONE: break;
    }
  }
  env->CallVoidMethodA(context.apiObject, callback, arguments);
  return nullptr;
}
