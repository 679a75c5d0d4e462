// The process's trace client. Making it reads the registry and loads the trace library, which must not
// happen under the Windows loader lock (inside DllMain or the static initialisation that runs with it):
// so it is made by JNI_OnLoad, which the JVM calls on the loading thread once the library is loaded, or,
// for a library loaded without it, at its first use. JNI_OnUnload destroys it, or, while an event thread
// of an earlier session still runs (and may still trace), leaves that to the last such thread as it
// ends; at process exit nothing is destroyed, and Windows frees the process's libraries itself.
#include <atomic>
#include <new>
#include <type_traits>

#include "../binding/exclusive_lock.h"
#include "trace_client.h"

namespace {

const char kComponent[] = "LUMAPIJ";

enum ClientState : int {
  kNotMade,    // nothing made yet in this load of the library
  kMade,       // made, possibly without a library
  kFailed,     // making it threw: no client for the rest of this load
  kDestroyed,  // destroyed by JNI_OnUnload: no client until JNI_OnLoad starts a new load
};

// Constant-initialised and trivially destructible: loading the library runs no code for them, and
// neither process exit nor a detach destroys anything. The client lives in the library's own storage,
// so a library unloaded without JNI_OnUnload leaves no memory behind.
//
// Every change happens under `lifecycle`; `state` and `client` are also read without it, by a use that
// finds the client made (or gone for good), which is every use but the first: the event path takes no
// lock.
SRWLOCK lifecycle = SRWLOCK_INIT;
std::atomic<int> state{kNotMade};
std::atomic<TraceClient*> client{nullptr};
int threadsHolding = 0;            // event threads that may still trace; under `lifecycle`
bool destroyWhenReleased = false;  // JNI_OnUnload came while some held it; under `lifecycle`
std::aligned_storage<sizeof(TraceClient), alignof(TraceClient)>::type clientStorage;

// Makes the client unless it is made, failed or destroyed. An exception of the constructor (it builds
// texts) ends here: the state is then "failed", a definite one, and nothing leaves JNI_OnLoad.
void MakeUnderLock() {
  if (state.load(std::memory_order_relaxed) != kNotMade) return;
  try {
    client.store(new (&clientStorage) TraceClient(kComponent), std::memory_order_release);
    state.store(kMade, std::memory_order_release);
  } catch (...) {
    state.store(kFailed, std::memory_order_release);
  }
}

void DestroyUnderLock() {
  if (TraceClient* made = client.exchange(nullptr, std::memory_order_acq_rel)) made->~TraceClient();
  state.store(kDestroyed, std::memory_order_release);
}

}  // namespace

void MakeProcessTraceClient() {
  ExclusiveLock lock(lifecycle);
  // A JNI_OnLoad after JNI_OnUnload, while the library stayed in the process, starts a new load: the
  // registry is read and the trace library loaded again. If an old thread kept the client from being
  // destroyed, that client serves the new load as it is.
  destroyWhenReleased = false;
  const int current = state.load(std::memory_order_relaxed);
  if (current == kDestroyed || current == kFailed) state.store(kNotMade, std::memory_order_relaxed);
  MakeUnderLock();
}

void DestroyProcessTraceClient() {
  ExclusiveLock lock(lifecycle);
  if (threadsHolding > 0) {
    destroyWhenReleased = true;
    return;
  }
  DestroyUnderLock();
}

void HoldProcessTraceClient() {
  ExclusiveLock lock(lifecycle);
  ++threadsHolding;
}

void ReleaseProcessTraceClient() {
  ExclusiveLock lock(lifecycle);
  if (--threadsHolding == 0 && destroyWhenReleased) {
    destroyWhenReleased = false;
    DestroyUnderLock();
  }
}

const TraceClient* ProcessTraceClient() {
  if (state.load(std::memory_order_acquire) != kNotMade) return client.load(std::memory_order_acquire);
  ExclusiveLock lock(lifecycle);
  MakeUnderLock();
  return client.load(std::memory_order_acquire);
}
