#include "trace_client.h"

#include "../service/service_api.h"
#include "trace_relay.h"

namespace {

template <typename Entry>
Entry Resolve(HMODULE module, const char* name) {
  return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

TraceClient::TraceClient(HMODULE module, bool enabled) : module_(module), enabled_(enabled) {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  if (GetVersionExA(&version)) platformId_ = version.dwPlatformId;
  ResolveEntries();
}

void TraceClient::ResolveEntries() {
  if (module_ == nullptr) return;
  start_ = Resolve<TraceEntry>(module_, "start");
  stop_ = Resolve<TraceEntry>(module_, "stop");
  flush_ = Resolve<TraceEntry>(module_, "flush");
  isBufferingOn_ = Resolve<TraceEntry>(module_, "isBufferingOn");
  setBufferingOn_ = Resolve<TraceEntry>(module_, "setBufferingOn");
  setBufferingOff_ = Resolve<TraceEntry>(module_, "setBufferingOff");
  logerrormsg_ = Resolve<TraceEntry>(module_, "logerrormsg");
  formatmsg_ = Resolve<TraceEntry>(module_, "formatmsg");
  trace_ = Resolve<TraceFunction>(module_, "trace");
  tracelevel_ = Resolve<int**>(module_, "tracelevel");
  traceHex_ = Resolve<TraceEntry>(module_, "traceHex");
  setfilesize_ = Resolve<TraceEntry>(module_, "setfilesize");
  getfilesize_ = Resolve<TraceEntry>(module_, "getfilesize");
}

bool TraceClient::UseServiceRelay() {
  // The service library is in the process already (the bridge imports it): this only takes a reference.
  HMODULE service = LoadLibraryA(SERVICE_LIBRARY_NAME);
  if (service == nullptr) return false;
  const TraceFunction relay = Resolve<TraceFunction>(service, LUMAPIJ_TRACE_RELAY_TRACE);
  int** level = Resolve<int**>(service, LUMAPIJ_TRACE_RELAY_LEVEL);
  if (relay == nullptr || level == nullptr) {
    FreeLibrary(service);
    return false;
  }
  module_ = service;
  trace_ = relay;
  tracelevel_ = level;
  return true;
}

int TraceClient::level() const {
  const int* level = tracelevel_ != nullptr ? *tracelevel_ : nullptr;
  return level != nullptr ? __atomic_load_n(level, __ATOMIC_RELAXED) : 0;
}

TraceClient::~TraceClient() {
  HMODULE loaded = module_;
  module_ = nullptr;
  // On the Windows 95/98/Me family the trace library stays loaded until the process ends.
  if (loaded != nullptr && platformId_ != VER_PLATFORM_WIN32_WINDOWS) FreeLibrary(loaded);
}
