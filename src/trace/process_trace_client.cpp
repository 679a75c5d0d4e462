// The process's trace client. Making it reads the registry and loads the trace library, which must not
// happen under the Windows loader lock (inside DllMain or the static initialisation that runs with it):
// so it is made by JNI_OnLoad, which the JVM calls on the loading thread once the library is loaded, or,
// for a library loaded without it, at its first use. JNI_OnUnload destroys it; at process exit nothing
// is destroyed, and Windows frees the process's libraries itself.
#include <atomic>
#include <new>
#include <thread>
#include <type_traits>

#include "trace_client.h"

namespace {

const char kComponent[] = "LUMAPIJ";

enum ClientState : int {
  kNotMade,    // nothing made yet in this load of the library
  kMaking,     // one thread is making it; any other that needs it waits
  kMade,       // made, possibly without a library
  kDestroyed,  // destroyed by JNI_OnUnload: no client until JNI_OnLoad starts a new load
};

// Constant-initialised and trivially destructible: loading the library runs no code for them, and
// neither process exit nor a detach destroys anything. The client lives in the library's own storage,
// so a library unloaded without JNI_OnUnload leaves no memory behind.
std::atomic<int> state{kNotMade};
std::atomic<TraceClient*> client{nullptr};
std::aligned_storage<sizeof(TraceClient), alignof(TraceClient)>::type clientStorage;

// Waits while another thread makes the client. Making it takes two registry reads and one library
// load, and only threads that raced the first ever wait.
int SettledState() {
  int current = state.load(std::memory_order_acquire);
  while (current == kMaking) {
    std::this_thread::yield();
    current = state.load(std::memory_order_acquire);
  }
  return current;
}

// Makes the client unless another thread has made it or is making it; returns once it is settled.
void MakeOnce() {
  int expected = kNotMade;
  if (state.compare_exchange_strong(expected, kMaking, std::memory_order_acq_rel)) {
    client.store(new (&clientStorage) TraceClient(kComponent), std::memory_order_release);
    state.store(kMade, std::memory_order_release);
    return;
  }
  SettledState();
}

}  // namespace

void MakeProcessTraceClient() {
  // A JNI_OnLoad after JNI_OnUnload, while the library stayed in the process, starts a new load: the
  // registry is read and the trace library loaded again.
  int destroyed = kDestroyed;
  state.compare_exchange_strong(destroyed, kNotMade, std::memory_order_acq_rel);
  MakeOnce();
}

void DestroyProcessTraceClient() {
  int current = SettledState();
  while (current != kDestroyed) {
    if (state.compare_exchange_weak(current, kDestroyed, std::memory_order_acq_rel)) {
      if (TraceClient* made = client.exchange(nullptr, std::memory_order_acq_rel)) made->~TraceClient();
      return;
    }
    if (current == kMaking) current = SettledState();
  }
}

const TraceClient* ProcessTraceClient() {
  const int current = state.load(std::memory_order_acquire);
  if (current == kDestroyed) return nullptr;
  if (current != kMade) MakeOnce();
  return client.load(std::memory_order_acquire);
}
