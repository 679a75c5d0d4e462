#include "dispatch_event.h"

#include <stdint.h>

#include "../binding/event_session.h"
#include "../binding/scoped_jni.h"
#include "../service/service_api.h"
#include "../trace/trace_client.h"
#include "event_catalogue.h"

namespace {

const char kComponent[] = "LUMAPIJ";
// Room for what one case makes: the class, a few strings, an object or an array.
constexpr jint kLocalsPerEvent = 32;

void HandBack(const void* record) { eFreeEventMemory(const_cast<void*>(record)); }

}  // namespace

void DispatchEvent(DWORD message, const void* record) {
  // Everything below works on what this dispatch started with: a close that runs meanwhile, on another
  // thread or from inside the callback, changes the bridge's state but not these.
  const EventSession* session = CurrentEventSession();
  JNIEnv* const env = session != nullptr ? session->eventEnv : nullptr;
  const jobject apiObject = session != nullptr ? session->apiObject : nullptr;

  if (env == nullptr || message == 0 || record == nullptr || apiObject == nullptr ||
      Bridge().openGeneration.load(std::memory_order_acquire) != session->generation) {
    if (record != nullptr) HandBack(record);
    return;
  }

  // Traced before anything can fail, so that every event that passed the guards shows in the trace.
  const TraceClient* trace = ProcessTraceClient();
  TracePrintf(trace, kComponent, "API Message %d - %d.", static_cast<int32_t>(message),
              static_cast<int32_t>(reinterpret_cast<uintptr_t>(record)));
  {
    ScopedLocalFrame frame(env, kLocalsPerEvent);
    if (frame.pushed()) {
      const jclass apiClass = env->GetObjectClass(apiObject);  // freed with the frame
      const EventCase* eventCase = FindEventCase(EventRecord(record).Type());
      if (eventCase != nullptr && apiClass != nullptr) {
        const EventContext context{env, apiObject, apiClass, EventRecord(record)};
        if (const char* failure = eventCase->build(context, *eventCase)) TracePrintf(trace, kComponent, failure);
      }
    }
    HandBack(record);
    env->ExceptionClear();
  }  // the frame is popped here, with no exception pending
}
