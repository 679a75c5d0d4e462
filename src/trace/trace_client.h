// The one trace client of the process: the connection to the maker's trace library and the gate that
// decides whether a line reaches it at all.
#ifndef LUMAPIJ_TRACE_CLIENT_H
#define LUMAPIJ_TRACE_CLIENT_H

#include <windows.h>

#include <stdarg.h>

#include <string>

// Entries of the trace library; only `trace` and `tracelevel` are used, the rest are resolved so that the
// client holds the library's whole interface.
typedef BOOL (*TraceFunction)(const char* component, const char* format, va_list arguments);
typedef void (*TraceEntry)(void);

// How a client reads the registry and loads the trace library, with texts and paths in the access's own
// encoding. The bridge's are the ANSI calls, which every Windows it runs on has (the 95/98/Me family
// included); the service host, which runs on NT alone, hands its wide ones (texts in UTF-8), so that an
// InstallPath outside the ANSI code page is found there.
struct TraceLibraryAccess {
  // The value `valueName` of HKEY_LOCAL_MACHINE\`keyPath` in the registry's 32-bit view, as text up to
  // its first zero; false when the key or value is missing or needs more than `room` characters.
  bool (*readText)(const char* keyPath, const char* valueName, DWORD room, std::string* text);
  // The folder of the module that holds `address`, with its trailing separator; empty when unknown.
  std::string (*moduleFolder)(const void* address);
  // Loads the library at the full path `path`; null when it cannot.
  HMODULE (*load)(const std::string& path);
};
const TraceLibraryAccess& AnsiTraceLibraryAccess();

class TraceClient {
 public:
  // Where the lines go when the service library relays them (trace_relay.h): to it (the bridge), or
  // never (a client in the service host, which is the one that writes them).
  enum class ServiceRelay { TAKE, LEAVE };
  // Reads the registry and, unless the service library's relay is taken, loads the trace library and
  // resolves its entries (trace_config.cpp), both through `access`.
  explicit TraceClient(const char* component, ServiceRelay relay = ServiceRelay::TAKE,
                       const TraceLibraryAccess& access = AnsiTraceLibraryAccess());
  // A client over a library that is already loaded (or none), for callers that chose the library
  // themselves. The client owns `module` and frees it like one it loaded.
  TraceClient(HMODULE module, bool enabled);
  virtual ~TraceClient();

  TraceClient(const TraceClient&) = delete;
  TraceClient& operator=(const TraceClient&) = delete;

  HMODULE module() const { return module_; }
  bool enabled() const { return enabled_; }
  // The trace library's current level, read anew (the library may change it); 0 without one.
  int level() const;

 private:
  friend bool TracePrintf(const TraceClient* client, const char* component, const char* format, ...);
  void ResolveEntries();
  // Takes the service library's trace relay (trace_relay.h) when it has one; false, with nothing
  // kept, when it has none.
  bool UseServiceRelay();

  DWORD platformId_ = 0;
  HMODULE module_ = nullptr;
  bool enabled_ = true;
  TraceEntry start_ = nullptr;
  TraceEntry stop_ = nullptr;
  TraceEntry flush_ = nullptr;
  TraceEntry logerrormsg_ = nullptr;
  TraceEntry formatmsg_ = nullptr;
  TraceFunction trace_ = nullptr;
  TraceEntry traceHex_ = nullptr;
  TraceEntry setBufferingOn_ = nullptr;
  TraceEntry setBufferingOff_ = nullptr;
  TraceEntry isBufferingOn_ = nullptr;
  int** tracelevel_ = nullptr;  // address of the library's pointer to its current level
  TraceEntry setfilesize_ = nullptr;
  TraceEntry getfilesize_ = nullptr;
};

// The level at which lines are written; any other level keeps the gate closed.
enum : int { TRACE_LEVEL_ON = 3 };

// Hands the format and its arguments, unformatted, to the trace library when the client admits the
// component and the library's level is exactly TRACE_LEVEL_ON. Returns what the library returned, or
// false when the gate stayed closed. `client` may be null.
bool TracePrintf(const TraceClient* client, const char* component, const char* format, ...);

// The process's client, one per load of the library and never made under the loader lock.
// MakeProcessTraceClient (JNI_OnLoad) makes it unless it is made already; after
// DestroyProcessTraceClient it makes a new one, reading the registry and loading the trace library
// again. Safe to call from several threads at once: one makes the client, the others wait for it.
// If making it throws (the constructor builds texts), the client is "failed" for the rest of this load:
// every use gets null, without waiting and without trying again (the event path takes no lock), and no
// exception leaves the call; the next JNI_OnLoad (a JVM calls it once per load) tries again.
void MakeProcessTraceClient();
// Destroys the client (JNI_OnUnload), freeing the trace library except on the Windows 95/98/Me
// family. While an event thread holds the client (see below) it is destroyed only when the last of
// them lets it go: a session's thread can outlive JNI_OnUnload, and it may trace until it ends. A
// JNI_OnLoad before then keeps the client, which serves the new load.
void DestroyProcessTraceClient();
// An event thread holds the client from its start to its end, so that JNI_OnUnload never destroys it
// under a dispatch that still uses it.
void HoldProcessTraceClient();
void ReleaseProcessTraceClient();
// The client, made here at the first use if MakeProcessTraceClient was never called (a library loaded
// without JNI_OnLoad); null after DestroyProcessTraceClient and when making it failed. Takes no lock
// once the client is made, failed or destroyed.
const TraceClient* ProcessTraceClient();

#endif  // LUMAPIJ_TRACE_CLIENT_H
