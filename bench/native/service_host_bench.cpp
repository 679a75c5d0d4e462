// What the service host costs: a request's round trip and the throughput of plain events, through the
// proxy and lumapihost against the stand-in service in the host, and in-process against the stand-in
// loaded directly. Both libraries are loaded by full path into this one program (each keeps its own
// symbols), so both paths run on the same machine in the same run and their ratio is what counts.
//
//   service_host_bench [requests] [events]     (from the bin folder of a host build)
#include <dlfcn.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "channel/control_operations.h"
#include "channel/message.h"
#include "platform/module_paths.h"

namespace {

using Clock = std::chrono::steady_clock;
typedef int(WINAPI* HandleOperation)(int);
typedef int(WINAPI* OpenApi)(HWND, int*);
typedef int(WINAPI* CloseApi)();
typedef int(WINAPI* FreeRecord)(void*);

struct ServiceLibrary {
  void* module = nullptr;
  HandleOperation quality = nullptr;
  OpenApi open = nullptr;
  CloseApi close = nullptr;
  FreeRecord free = nullptr;
  bool Load(const std::string& path) {
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return false;
    quality = reinterpret_cast<HandleOperation>(dlsym(module, "eGetSignalQuality"));
    open = reinterpret_cast<OpenApi>(dlsym(module, "eOpenApi"));
    close = reinterpret_cast<CloseApi>(dlsym(module, "eCloseApi"));
    free = reinterpret_cast<FreeRecord>(dlsym(module, "eFreeEventMemory"));
    return quality && open && close && free;
  }
  template <typename Fn>
  Fn Export(const char* name) const {
    return reinterpret_cast<Fn>(dlsym(module, name));
  }
};

struct Percentiles {
  double median, p90, p99;
};

Percentiles RoundTrips(HandleOperation operation, int calls) {
  for (int i = 0; i < calls / 10; ++i) operation(1);  // warm-up
  std::vector<double> us(static_cast<size_t>(calls));
  for (int i = 0; i < calls; ++i) {
    const auto start = Clock::now();
    operation(1);
    us[static_cast<size_t>(i)] = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  }
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 9 / 10], us[us.size() * 99 / 100]};
}

// A window on a thread of its own that hands every record back at once, as a bridge with an empty
// callback would; counts what it received.
class Receiver {
 public:
  explicit Receiver(FreeRecord freeRecord) : free_(freeRecord) {
    g_receiver = this;
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, ready] {
      WNDCLASSA c = {};
      c.lpfnWndProc = Proc;
      c.lpszClassName = "ServiceHostBench";
      RegisterClassA(&c);
      window_ = CreateWindowExA(0, c.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
      SetEvent(ready);
      MSG m;
      while (!stop_ && GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
      DestroyWindow(window_);
    });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
  }
  ~Receiver() {
    PostMessageA(window_, WM_USER + 3, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }
  long count() const { return count_.load(); }

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_USER + 3) {
      g_receiver->stop_ = true;
      return 0;
    }
    if (message != 9113) return DefWindowProcA(w, message, wp, lp);
    g_receiver->free_(reinterpret_cast<void*>(lp));
    ++g_receiver->count_;
    return 1;
  }
  static Receiver* g_receiver;
  FreeRecord free_;
  std::thread thread_;
  HWND window_ = nullptr;
  bool stop_ = false;
  std::atomic<long> count_{0};
};
Receiver* Receiver::g_receiver = nullptr;

// Events per second from `post` (which posts `count` plain records) to the last one handed back.
template <typename Post>
double EventRate(const ServiceLibrary& library, int count, Post post) {
  Receiver receiver(library.free);
  int value = 713;
  if (library.open(receiver.window(), &value) != 0) return 0;
  const auto start = Clock::now();
  post(count);
  while (receiver.count() < count) std::this_thread::sleep_for(std::chrono::microseconds(200));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  library.close();
  return count / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  bool requests = argc < 2, events = argc < 2;
  for (int i = 1; i < argc; ++i) {
    requests = requests || strcmp(argv[i], "requests") == 0;
    events = events || strcmp(argv[i], "events") == 0;
  }
  const std::string bin = servicehost::ProgramFolder();
  ServiceLibrary direct, proxy;
  if (!direct.Load(servicehost::JoinPath(bin, "liblumapi.so")) ||
      !proxy.Load(servicehost::JoinPath(bin, "service-host/liblumapi.so"))) {
    fprintf(stderr, "service_host_bench: cannot load the stand-in or the proxy from %s: %s\n", bin.c_str(), dlerror());
    return 1;
  }
  proxy.Export<void (*)(const char*)>("lumapihost_set_service_folder")(bin.c_str());
  const auto control = proxy.Export<int (*)(int, const void*, int, void*, int)>("lumapihost_control");

  if (requests) {
    constexpr int kCalls = 50000;
    const Percentiles in = RoundTrips(direct.quality, kCalls);
    const Percentiles host = RoundTrips(proxy.quality, kCalls);
    printf("Request round trip (eGetSignalQuality, %d calls, microseconds)\n", kCalls);
    printf("  %-28s %9s %9s %9s\n", "", "median", "p90", "p99");
    printf("  %-28s %9.2f %9.2f %9.2f\n", "in-process (stand-in)", in.median, in.p90, in.p99);
    printf("  %-28s %9.2f %9.2f %9.2f\n", "through the service host", host.median, host.p90, host.p99);
  }
  if (events) {
    constexpr int kEvents = 200000;
    std::vector<uint8_t> record(24, 0);
    record[0] = 279 & 0xFF;
    record[1] = 279 >> 8;
    const auto directPost =
        reinterpret_cast<int (*)(uintptr_t, const void*, size_t)>(dlsym(direct.module, "lumapi_ctl_post_event"));
    const double in = EventRate(direct, kEvents, [&](int n) {
      for (int i = 0; i < n; ++i) directPost(1, record.data(), record.size());
    });
    const double host = EventRate(proxy, kEvents, [&](int n) {
      servicehost::MessageWriter w;
      w.I32(n);
      w.U64(1);
      w.Bytes(record.data(), record.size());
      int reply[2];
      control(servicehost::CONTROL_POST_EVENTS, w.bytes().data(), static_cast<int>(w.bytes().size()), reply,
              sizeof reply);
    });
    printf("Plain events (%d, posted by the stand-in, handed back at once; events per second)\n", kEvents);
    printf("  %-28s %12.0f\n", "in-process (stand-in)", in);
    printf("  %-28s %12.0f   ratio %.2f\n", "through the service host", host, host / in);
  }
  return 0;
}
