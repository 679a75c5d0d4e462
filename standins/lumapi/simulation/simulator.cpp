#include "simulator.h"

#include <stdio.h>

#include <string_view>
#include <vector>

#include "../lumapi_simulation.h"
#include "service_api.h"
#include "../standin.h"

namespace lumapi_sim {

namespace {

using lumapi_standin::Argument;
using lumapi_standin::TheStandin;

Request ToRequest(const char* operation, std::initializer_list<Argument> arguments) {
  Request request;
  request.operation = operation;
  for (const Argument& argument : arguments) {
    if (argument.kind == LUMAPI_ARG_INT) request.ints.push_back(argument.value);
    if (argument.kind != LUMAPI_ARG_TEXT) continue;
    if (argument.text == nullptr) {
      request.texts.emplace_back();
      continue;
    }
    std::u16string text;
    for (const WCHAR* unit = argument.text; *unit != 0; ++unit) text.push_back(static_cast<char16_t>(*unit));
    request.texts.emplace_back(std::move(text));
  }
  return request;
}

// The stand-in's operations write what its stored results hold; the simulation fills them in first.
void StoreResults(const std::string& operation, const Outcome& outcome) {
  lumapi_standin::StoredResults& results = TheStandin().results;
  if (operation == "eOpenInterface" && outcome.handle) results.SetOpenInterfaceHandle(*outcome.handle);
  if (operation == "eGetActiveInterface") results.SetActiveHandle(outcome.handle.value_or(0), outcome.handle.has_value());
  if (operation == "eGetAllInterfaceHandles" && outcome.handles) {
    const std::vector<int32_t>& handles = *outcome.handles;
    const std::vector<int> list(handles.begin(), handles.end());
    results.SetHandleList(list.data(), static_cast<int>(list.size()), static_cast<int>(list.size()));
  }
  if (operation == "eGetStatistics") {
    results.SetStatistics(outcome.statistics ? outcome.statistics->data() : nullptr, outcome.statistics.has_value());
  }
  if (operation == "eGetConnectionNames" || operation == "eGetInterfaceNames") {
    std::vector<uint16_t> units;
    if (outcome.names) {
      units.assign(outcome.names->begin(), outcome.names->end());
      units.push_back(0);  // the terminator is the service's to write
    }
    for (int request = 1; request <= 2; ++request) {
      results.SetNames(request, units.data(), static_cast<int>(units.size()));
    }
  }
}

// The simulation's thread is joined before eCloseApi returns, so it posts to its window directly.
void Post(HWND window, WPARAM sequence, const RecordBytes& record) {
  TheStandin().records.PostCopy(record.data(), record.size(), [&](void* address) {
    return PostMessageA(window, EVENT_MESSAGE, sequence, reinterpret_cast<LPARAM>(address)) != FALSE;
  });
}

}  // namespace

Simulator& Simulator::Instance() {
  static Simulator* const simulator = new Simulator();
  return *simulator;
}

void Simulator::Choose(std::optional<SimulationChoice> choice) {
  std::lock_guard<std::mutex> lock(mutex_);
  chosen_ = true;
  choice_ = std::move(choice);
}

bool Simulator::Running() {
  std::lock_guard<std::mutex> lock(mutex_);
  return service_ != nullptr;
}

int64_t Simulator::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch_).count();
}

int Simulator::Answer(const char* operation, std::initializer_list<Argument> arguments, int planned) {
  const std::string_view name = operation;  // every hand-back passes here: no copy
  if (name == "eFreeEventMemory") return planned;
  if (name == "eCloseApi") {
    Close();
    return planned;
  }
  if (planned != STATUS_SUCCESS) return planned;  // refused as planned: the service never sees it
  if (name == "eOpenApi") {
    const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(arguments.begin()->value));
    return Open(window);
  }
  return Forward(operation, arguments);
}

bool Simulator::SwitchedOn() const {
  if (chosen_) return choice_.has_value();
  bool on = false;
  std::string error;  // an unusable switch is eOpenApi's to report
  return EnvironmentSwitch(&on, &error) && on;
}

int Simulator::Forward(const char* operation, std::initializer_list<Argument> arguments) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A service answers a request outside a session with a refusal, not with silence. Switched off, the
  // stand-in stays what its control interface makes of it.
  if (service_ == nullptr) return SwitchedOn() ? static_cast<int>(LUMAPI_SIM_STATUS_NO_SESSION) : STATUS_SUCCESS;
  const Outcome outcome = service_->Request(ToRequest(operation, arguments), NowMs());
  StoreResults(operation, outcome);
  wake_.notify_all();
  return outcome.status;
}

int Simulator::Open(HWND window) {
  std::lock_guard<std::mutex> serial(closing_);
  std::optional<SimulationChoice> choice;
  bool chosen = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    chosen = chosen_;
    choice = choice_;
  }
  if (!chosen) {
    std::string error;
    if (!ChoiceFromEnvironment(&choice, &error)) {
      fprintf(stderr, "lumapi simulation: %s\n", error.c_str());
      return LUMAPI_SIM_STATUS_BAD_SCENARIO;
    }
  }
  if (!choice) return STATUS_SUCCESS;
  if (thread_.joinable()) return STATUS_SUCCESS;  // a session runs already; the service keeps it
  {
    std::lock_guard<std::mutex> lock(mutex_);
    service_.reset(new SimulatedService(choice->seed, choice->scenario));
    window_ = window;
    stopping_ = false;
    epoch_ = std::chrono::steady_clock::now();
    service_->Open(0);
  }
  thread_ = std::thread([this] { Run(); });
  return STATUS_SUCCESS;
}

void Simulator::Close() {
  std::lock_guard<std::mutex> serial(closing_);
  if (!thread_.joinable()) return;  // no simulated session: the stand-in's state is left as it is
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();  // from here on nothing is posted
  {
    std::lock_guard<std::mutex> lock(mutex_);
    service_.reset();
    window_ = nullptr;
  }
  TheStandin().results.Reset();  // what the simulation stored goes with it
}

void Simulator::Run() {
  WPARAM sequence = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    const std::optional<int64_t> next = service_->NextDueMs();
    if (!next) {
      wake_.wait(lock);
      continue;
    }
    const auto dueAt = epoch_ + std::chrono::milliseconds(*next);
    if (std::chrono::steady_clock::now() < dueAt) {
      wake_.wait_until(lock, dueAt);
      continue;
    }
    const std::vector<RecordBytes> records = service_->TakeDue(NowMs());
    const HWND window = window_;
    // Posted without the lock, so that requests never wait for the window's queue.
    lock.unlock();
    for (const RecordBytes& record : records) Post(window, ++sequence, record);
    lock.lock();
  }
}

}  // namespace lumapi_sim
