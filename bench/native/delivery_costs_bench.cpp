// What one event delivery pays outside the bridge and the JVM, on the event thread: the Win32 layer's
// message queue (GetMessageA, TranslateMessage, DispatchMessageA of one posted message) and the stand-in
// service's hand-back of one record (eFreeEventMemory), with as many records outstanding as a burst has.
// Each is timed on its own thread with nothing else running, as the event thread meets it.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <vector>

#include "lumapi_control.h"
#include "service_api.h"

namespace {

LRESULT CALLBACK Ignore(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == EVENT_MESSAGE) return 1;
  return DefWindowProcA(window, message, wParam, lParam);
}

// A hidden window of the calling thread, as the event thread has one.
class Window {
 public:
  Window() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Ignore;
    windowClass.lpszClassName = "DeliveryCostsWindow";
    RegisterClassA(&windowClass);  // a second registration fails harmlessly
    handle_ = CreateWindowExA(0, "DeliveryCostsWindow", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  }
  ~Window() { DestroyWindow(handle_); }
  HWND handle() const { return handle_; }

 private:
  HWND handle_;
};

// Takes and dispatches one message per iteration from a queue filled beforehand, outside the clock.
void QueueRoundTrip(benchmark::State& state) {
  const Window window;
  const int batch = static_cast<int>(state.range(0));
  MSG message;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < batch; ++i) PostMessageA(window.handle(), EVENT_MESSAGE, 1, 0);
    state.ResumeTiming();
    for (int i = 0; i < batch; ++i) {
      GetMessageA(&message, nullptr, 0, 0);
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(QueueRoundTrip)->Arg(100000)->Unit(benchmark::kMillisecond);

// Hands back, one by one, the records of a burst that the stand-in posted, as the event thread does.
void ServiceHandBack(benchmark::State& state) {
  const Window window;
  int openValue = OPEN_API_VALUE;
  eOpenApi(window.handle(), &openValue);
  const int batch = static_cast<int>(state.range(0));
  const unsigned char record[64] = {0x17, 0x01};
  std::vector<void*> records(static_cast<size_t>(batch));
  MSG message;
  for (auto _ : state) {
    state.PauseTiming();
    lumapi_ctl_reset();
    for (int i = 0; i < batch; ++i) {
      records[static_cast<size_t>(i)] =
          const_cast<void*>(lumapi_ctl_record_address(lumapi_ctl_post_event(1, record, sizeof record)));
    }
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    state.ResumeTiming();
    for (void* posted : records) eFreeEventMemory(posted);
  }
  state.SetItemsProcessed(state.iterations() * batch);
  eCloseApi();
  lumapi_ctl_reset();
}
BENCHMARK(ServiceHandBack)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
