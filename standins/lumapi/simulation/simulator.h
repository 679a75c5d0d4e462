// The simulated service at work inside the stand-in: what is switched on, the running session, and the
// thread that posts its records to the event window as they fall due.
#ifndef LUMAPI_SIMULATION_SIMULATOR_H
#define LUMAPI_SIMULATION_SIMULATOR_H

#include <windows.h>

#include <stdint.h>

#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "../call_log.h"
#include "../lumapi_simulation.h"
#include "scenario.h"
#include "simulated_service.h"

namespace lumapi_sim {

// What a session is simulated with.
struct SimulationChoice {
  uint64_t seed = 1;
  std::shared_ptr<const Scenario> scenario;
};

class Simulator {
 public:
  // The one of the process. Never destroyed: a session left open at exit keeps its thread, and no
  // destructor may join or free what that thread still uses.
  static Simulator& Instance();

  // Chosen through the control functions; std::nullopt: off. Until the first choice, eOpenApi asks the
  // environment.
  void Choose(std::optional<SimulationChoice> choice);
  bool Running();

  // Every service operation passes through here with the status planned for it; the result is the
  // status the operation returns.
  int Answer(const char* operation, std::initializer_list<lumapi_standin::Argument> arguments, int planned);

 private:
  Simulator() = default;
  int Open(HWND window);
  void Close();
  void Run();
  int64_t NowMs() const;
  int Forward(const char* operation, std::initializer_list<lumapi_standin::Argument> arguments);
  // Whether the simulation is on for the next eOpenApi. Called with mutex_ held.
  bool SwitchedOn() const;

  std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  bool chosen_ = false;
  std::optional<SimulationChoice> choice_;
  std::unique_ptr<SimulatedService> service_;
  HWND window_ = nullptr;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point epoch_;
  std::thread thread_;
  std::mutex closing_;  // one Open or Close at a time, held while the thread is joined
};

// The choice the environment makes (LUMAPI_SIMULATION, LUMAPI_SIMULATION_SCENARIO,
// LUMAPI_SIMULATION_SEED): std::nullopt when it switches nothing on; false with `error` set when what it
// names is unusable.
bool ChoiceFromEnvironment(std::optional<SimulationChoice>* choice, std::string* error);
// Whether the environment switches the simulation on, without reading a scenario file; false with
// `error` set when LUMAPI_SIMULATION is neither on nor off.
bool EnvironmentSwitch(bool* on, std::string* error);
// Copies a failure into the control interface's error record (null: nowhere).
void Report(lumapi_sim_error* out, int line, const std::string& message);
// Reads and parses a scenario file; the message names the file and the line.
std::shared_ptr<const Scenario> LoadScenarioFile(const std::string& path, ScenarioError* error, std::string* message);

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_SIMULATOR_H
