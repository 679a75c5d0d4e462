// What the service host costs: a request's round trip and the throughput of plain events, through the
// proxy and lumapihost against the stand-in service in the host, and in-process against the stand-in
// loaded directly. Both libraries are loaded by full path into this one program (each keeps its own
// symbols), so both paths run on the same machine in the same run and their ratio is what counts.
//
// The floor of a round trip is the channel itself: this program started once more as a child that
// echoes what it reads, over the same channel the proxy makes for its host (a socket pair, or two
// anonymous pipes), a request-sized message at a time: one wake in each process, nothing else. Then
// the same with the answer read by a thread of its own that hands it to the waiting caller: once to a
// sleeping caller (a wake more), once to a caller that watches for it (spin_wait.h), as the proxy's
// caller does: the floor of the proxy's own design. The round trips of all of them are taken in turns,
// a block of each at a time, so that each sees the machine as loaded as the others.
//
// Besides: several callers at once through the host, and fast calls while a slow one (a service call
// that sleeps) is in flight.
//
//   service_host_bench [requests] [events]     (from the bin folder of a build)
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "channel/control_operations.h"
#include "channel/frame.h"
#include "channel/message.h"
#include "channel/spin_wait.h"
#include "platform/byte_stream.h"
#include "platform/host_process.h"
#include "platform/module_paths.h"

namespace {

using Clock = std::chrono::steady_clock;
typedef int(WINAPI* HandleOperation)(int);
typedef int(WINAPI* OpenApi)(HWND, int*);
typedef int(WINAPI* CloseApi)();
typedef int(WINAPI* FreeRecord)(void*);

constexpr UINT kEventMessage = 9113;
constexpr char kEchoArgument[] = "--echo";
// What eGetSignalQuality puts on the channel each way: a frame header and one int.
constexpr size_t kRequestBytes = servicehost::FRAME_HEADER_BYTES + 4;

struct ServiceLibrary {
  void* module = nullptr;
  HandleOperation quality = nullptr;
  OpenApi open = nullptr;
  CloseApi close = nullptr;
  FreeRecord free = nullptr;
  bool Load(const std::string& path, std::string* error) {
    module = servicehost::LoadLibraryAt(path, error);
    if (module == nullptr) return false;
    quality = Export<HandleOperation>("eGetSignalQuality");
    open = Export<OpenApi>("eOpenApi");
    close = Export<CloseApi>("eCloseApi");
    free = Export<FreeRecord>("eFreeEventMemory");
    if (!(quality && open && close && free)) *error = path + " lacks a service operation";
    return quality && open && close && free;
  }
  template <typename Fn>
  Fn Export(const char* name) const {
    return reinterpret_cast<Fn>(servicehost::LibraryExport(module, name));
  }
};

struct Percentiles {
  double median, p90, p99;
};

Percentiles Of(std::vector<double> us) {
  if (us.empty()) return {0, 0, 0};
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 9 / 10], us[us.size() * 99 / 100]};
}

double Microseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::micro>(Clock::now() - since).count();
}

// Each call `calls` times, each timed, in turns of a block of each (after a tenth as many to warm up).
std::vector<Percentiles> RoundTrips(const std::vector<std::function<void()>>& calls, int count) {
  constexpr int kBlock = 500;
  for (const auto& call : calls) {
    for (int i = 0; i < count / 10; ++i) call();
  }
  std::vector<std::vector<double>> us(calls.size());
  for (int done = 0; done < count; done += kBlock) {
    for (size_t c = 0; c < calls.size(); ++c) {
      for (int i = 0; i < kBlock; ++i) {
        const auto start = Clock::now();
        calls[c]();
        us[c].push_back(Microseconds(start));
      }
    }
  }
  std::vector<Percentiles> result;
  for (auto& one : us) result.push_back(Of(std::move(one)));
  return result;
}

const char* Verdict(double ratio, double target) { return ratio <= target ? "met" : "MISSED"; }

// The child's side of the bare channel: echoes every byte until the channel ends.
int Echo(const std::vector<std::string>& channel) {
  std::string error;
  std::unique_ptr<servicehost::ByteStream> stream = servicehost::OpenInheritedChannel(channel, &error);
  if (!stream) {
    fprintf(stderr, "service_host_bench %s: %s\n", kEchoArgument, error.c_str());
    return 2;
  }
  std::vector<char> buffer(1u << 16);
  for (;;) {
    const long n = stream->Read(buffer.data(), buffer.size());
    if (n <= 0 || !stream->WriteAll(buffer.data(), static_cast<size_t>(n))) return 0;
  }
}

// The bare channel to an echoing child: the floor of a round trip between two processes.
class EchoChannel {
 public:
  bool Start(std::string* error) {
    const std::string program = servicehost::JoinPath(servicehost::ProgramFolder(), LUMAPIJ_BENCH_PROGRAM);
    constexpr unsigned int kStartMs = 20000;  // the proxy's default deadline for a host's start
    return servicehost::StartHostProcess(program, {kEchoArgument}, kStartMs, &process_, &stream_, error);
  }
  ~EchoChannel() {
    if (!stream_) return;
    if (reader_.joinable()) {
      stream_->CloseWriting();
      reader_.join();
    } else {
      stream_->CloseWriting();
    }
    process_->WaitForExit();
  }
  // Sends a request-sized message and reads the echo on this thread.
  void RoundTrip() {
    stream_->WriteAll(out_, sizeof out_);
    ReadEcho(in_);
  }
  // The same, with the echo read by a reader thread that wakes this one (sleeping), or that this one
  // watches for before it sleeps (as the proxy's caller does).
  void RoundTripHandedOver(bool watch) {
    if (!reader_.joinable()) reader_ = std::thread([this] { Reader(); });
    std::unique_lock<std::mutex> lock(mutex_);
    answered_ = false;
    lock.unlock();
    const auto sent = Clock::now();
    stream_->WriteAll(out_, sizeof out_);
    if (!watch || !servicehost::SpinUntil(spinners_, 1, budget_.Limit(), [this] { return answered_.load(); })) {
      lock.lock();
      changed_.wait(lock, [this] { return answered_.load(); });
    }
    if (watch) budget_.Answered(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent));
  }

 private:
  bool ReadEcho(char* into) {
    size_t got = 0;
    while (got < kRequestBytes) {
      const long n = stream_->Read(into + got, kRequestBytes - got);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }
  void Reader() {
    char echo[kRequestBytes];
    while (ReadEcho(echo)) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        answered_ = true;
      }
      changed_.notify_all();  // outside the lock: the woken caller does not wait for it
    }
  }

  std::unique_ptr<servicehost::HostProcess> process_;
  std::unique_ptr<servicehost::ByteStream> stream_;
  char out_[kRequestBytes] = {};
  char in_[kRequestBytes] = {};
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> answered_{false};
  std::atomic<int> spinners_{0};
  servicehost::SpinBudget budget_;  // the proxy's own, learnt the same way
};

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
      UnregisterClassA(c.lpszClassName, nullptr);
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
    if (message != kEventMessage) return DefWindowProcA(w, message, wp, lp);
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
  if (argc > 1 && strcmp(argv[1], kEchoArgument) == 0) {
    std::vector<std::string> channel;
    for (int i = 2; i < argc; ++i) {
      if (strcmp(argv[i], "--channel") == 0) channel.assign(argv + i + 1, argv + argc);
    }
    return Echo(channel);
  }
  bool requests = argc < 2, events = argc < 2;
  for (int i = 1; i < argc; ++i) {
    requests = requests || strcmp(argv[i], "requests") == 0;
    events = events || strcmp(argv[i], "events") == 0;
  }
  // The stand-in beside this program for in-process; the proxy in its folder, with the host beside it,
  // loading the stand-in (of the host's width) from the folder above.
  const std::string bin = servicehost::ProgramFolder();
  const std::string proxyFolder = servicehost::JoinPath(bin, LUMAPIJ_BENCH_PROXY_FOLDER);
  const std::string hostService = servicehost::JoinPath(proxyFolder, "..");
  ServiceLibrary direct, proxy;
  std::string error;
  if (!direct.Load(servicehost::JoinPath(bin, servicehost::ServiceLibraryFileName()), &error) ||
      !proxy.Load(servicehost::JoinPath(proxyFolder, servicehost::ServiceLibraryFileName()), &error)) {
    fprintf(stderr, "service_host_bench: cannot load the stand-in or the proxy: %s\n", error.c_str());
    return 1;
  }
  proxy.Export<void (*)(const char*)>("lumapihost_set_service_folder")(hostService.c_str());
  const auto control = proxy.Export<int (*)(int, const void*, int, void*, int)>("lumapihost_control");

  if (requests) {
    constexpr int kCalls = 50000;
    // The bare channel's echo is read on the calling thread, the others' by a reader thread: two children.
    EchoChannel echo, handed;
    if (!echo.Start(&error) || !handed.Start(&error)) {
      fprintf(stderr, "service_host_bench: cannot start the echoing child: %s\n", error.c_str());
      return 1;
    }
    const std::vector<Percentiles> p = RoundTrips({[&] { direct.quality(1); }, [&] { proxy.quality(1); },
                                                   [&] { echo.RoundTrip(); }, [&] { handed.RoundTripHandedOver(false); },
                                                   [&] { handed.RoundTripHandedOver(true); }},
                                                  kCalls);
    const Percentiles &in = p[0], &host = p[1], &bare = p[2], &sleeping = p[3], &watched = p[4];
    printf("Request round trip (eGetSignalQuality, %d calls of each, taken in turns; microseconds)\n", kCalls);
    printf("  %-56s %9s %9s %9s\n", "", "median", "p90", "p99");
    const struct {
      const char* name;
      Percentiles p;
    } rows[] = {
        {"in-process (stand-in)", in},
        {"through the service host", host},
        {"floor: bare channel to an echoing child", bare},
        {"floor, the answer handed to a sleeping caller", sleeping},
        {"floor of the design: the answer handed to a watching one", watched},
    };
    for (const auto& row : rows) printf("  %-56s %9.2f %9.2f %9.2f\n", row.name, row.p.median, row.p.p90, row.p.p99);
    const double median = host.median / bare.median, p99 = host.p99 / bare.p99;
    printf("  through the host / bare channel: median %.2f (target <= 1.3 %s), p99 %.2f (target <= 1.3 %s)\n",
           median, Verdict(median, 1.3), p99, Verdict(p99, 1.3));
    printf("  through the host / the design's floor: median %.2f, p99 %.2f\n", host.median / watched.median,
           host.p99 / watched.p99);

    // Several callers in flight at once through the host: every call timed on its own thread.
    constexpr int kThreads = 4, kEach = 10000;
    std::vector<std::vector<double>> each(kThreads);
    std::vector<std::thread> threads;
    const auto begin = Clock::now();
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kEach; ++i) {
          const auto start = Clock::now();
          proxy.quality(1);
          each[static_cast<size_t>(t)].push_back(Microseconds(start));
        }
      });
    }
    for (auto& thread : threads) thread.join();
    const double seconds = Microseconds(begin) / 1e6;
    std::vector<double> all;
    for (const auto& one : each) all.insert(all.end(), one.begin(), one.end());
    const Percentiles together = Of(all);
    printf("  %d callers at once through the host, %d calls each: median %.2f, p90 %.2f, p99 %.2f; %.0f calls/s\n",
           kThreads, kEach, together.median, together.p90, together.p99, kThreads * kEach / seconds);

    // Fast calls while a slow one sleeps in the service: none of them waits for it.
    constexpr int kSlowMs = 300;
    const auto setDelay = [&](int milliseconds) {
      servicehost::MessageWriter delay;
      delay.Text("eGetSignalStrength");
      delay.I32(milliseconds);
      int ignored[2];
      control(servicehost::CONTROL_SET_DELAY, delay.bytes().data(), static_cast<int>(delay.bytes().size()), ignored,
              sizeof ignored);
    };
    setDelay(kSlowMs);
    const auto getStrength = proxy.Export<HandleOperation>("eGetSignalStrength");
    std::atomic<bool> slowDone{false};
    const auto slowStart = Clock::now();
    std::thread slow([&] {
      getStrength(1);
      slowDone = true;
    });
    std::vector<double> fast;
    while (!slowDone.load()) {
      const auto start = Clock::now();
      proxy.quality(1);
      if (!slowDone.load()) fast.push_back(Microseconds(start));
    }
    slow.join();
    const double slowMs = Microseconds(slowStart) / 1000;
    const Percentiles beside = Of(fast);
    printf("  beside a call that sleeps %d ms in the service (it took %.0f ms): %zu fast calls, median %.2f, "
           "p90 %.2f, p99 %.2f, slowest %.0f\n",
           kSlowMs, slowMs, fast.size(), beside.median, beside.p90, beside.p99,
           fast.empty() ? 0.0 : *std::max_element(fast.begin(), fast.end()));
    setDelay(0);
  }
  if (events) {
    constexpr int kEvents = 200000;
    std::vector<uint8_t> record(24, 0);
    record[0] = 279 & 0xFF;
    record[1] = 279 >> 8;
    const auto directPost = direct.Export<int (*)(uintptr_t, const void*, size_t)>("lumapi_ctl_post_event");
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
