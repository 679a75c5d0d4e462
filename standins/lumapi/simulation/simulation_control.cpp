// The simulation's control functions (lumapi_simulation.h), its choice from the environment, and the
// hook through which every service operation passes.
#include <stdio.h>
#include <stdlib.h>

#include <cctype>

#include "../lumapi_simulation.h"
#include "service_hook.h"
#include "simulator.h"

namespace lumapi_sim {

void Report(lumapi_sim_error* out, int line, const std::string& message) {
  if (out == nullptr) return;
  out->line = line;
  snprintf(out->message, sizeof out->message, "%s", message.c_str());
}

namespace {

bool ParseSeed(const std::string& text, uint64_t* seed) {
  if (text.empty()) return false;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  uint64_t value = 0;
  for (size_t i = hex ? 2 : 0; i < text.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    const int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    const uint64_t base = hex ? 16 : 10;
    if (digit < 0 || value > (UINT64_MAX - static_cast<uint64_t>(digit)) / base) return false;
    value = value * base + static_cast<uint64_t>(digit);
  }
  *seed = value;
  return true;
}

std::string Lower(const char* text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::shared_ptr<const Scenario> LoadScenarioFile(const std::string& path, ScenarioError* error, std::string* message) {
  std::optional<Scenario> scenario = ParseScenarioFile(path, error);
  if (!scenario) {
    *message = DescribeError(path, *error);
    return nullptr;
  }
  return std::make_shared<const Scenario>(std::move(*scenario));
}

bool EnvironmentSwitch(bool* on, std::string* error) {
  const char* switched = getenv("LUMAPI_SIMULATION");
  const char* scenarioPath = getenv("LUMAPI_SIMULATION_SCENARIO");
  *on = scenarioPath != nullptr && *scenarioPath != 0;
  if (switched == nullptr || *switched == 0) return true;
  const std::string value = Lower(switched);
  if (value == "on" || value == "1" || value == "yes" || value == "true") {
    *on = true;
  } else if (value == "off" || value == "0" || value == "no" || value == "false") {
    *on = false;
  } else {
    *error = "LUMAPI_SIMULATION is \"" + std::string(switched) + "\"; it is on or off";
    return false;
  }
  return true;
}

bool ChoiceFromEnvironment(std::optional<SimulationChoice>* choice, std::string* error) {
  choice->reset();
  const char* scenarioPath = getenv("LUMAPI_SIMULATION_SCENARIO");
  const char* seedText = getenv("LUMAPI_SIMULATION_SEED");
  bool on = false;
  if (!EnvironmentSwitch(&on, error)) return false;
  if (!on) return true;
  SimulationChoice chosen;
  if (seedText != nullptr && *seedText != 0 && !ParseSeed(seedText, &chosen.seed)) {
    *error = "LUMAPI_SIMULATION_SEED is \"" + std::string(seedText) + "\"; it is a number from 0 to 2^64-1";
    return false;
  }
  if (scenarioPath != nullptr && *scenarioPath != 0) {
    ScenarioError parseError;
    chosen.scenario = LoadScenarioFile(scenarioPath, &parseError, error);
    if (chosen.scenario == nullptr) return false;
  } else {
    chosen.scenario = std::make_shared<const Scenario>(BuiltinScenario());
  }
  *choice = std::move(chosen);
  return true;
}

}  // namespace lumapi_sim

namespace lumapi_standin {

int SimulatedStatus(const char* operation, std::initializer_list<Argument> arguments, int planned) {
  return lumapi_sim::Simulator::Instance().Answer(operation, arguments, planned);
}

}  // namespace lumapi_standin

using lumapi_sim::Report;
using lumapi_sim::Simulator;

extern "C" {

int lumapi_sim_on(uint64_t seed, const char* scenario, size_t length, const char* source, lumapi_sim_error* error) {
  lumapi_sim::SimulationChoice choice;
  choice.seed = seed;
  if (scenario == nullptr) {
    choice.scenario = std::make_shared<const lumapi_sim::Scenario>(lumapi_sim::BuiltinScenario());
  } else {
    lumapi_sim::ScenarioError parseError;
    std::optional<lumapi_sim::Scenario> parsed = lumapi_sim::ParseScenario(std::string_view(scenario, length), &parseError);
    if (!parsed) {
      Report(error, parseError.line, lumapi_sim::DescribeError(source != nullptr ? source : "scenario", parseError));
      return 0;
    }
    choice.scenario = std::make_shared<const lumapi_sim::Scenario>(std::move(*parsed));
  }
  Simulator::Instance().Choose(std::move(choice));
  return 1;
}

int lumapi_sim_on_file(uint64_t seed, const char* path, lumapi_sim_error* error) {
  return lumapi_sim_on_file_as(seed, path, nullptr, error);
}

int lumapi_sim_on_file_as(uint64_t seed, const char* path, const char* source, lumapi_sim_error* error) {
  if (path == nullptr) {
    Report(error, 0, "no scenario file named");
    return 0;
  }
  lumapi_sim::ScenarioError parseError;
  std::string message;
  lumapi_sim::SimulationChoice choice;
  choice.seed = seed;
  choice.scenario = lumapi_sim::LoadScenarioFile(path, &parseError, &message);
  if (choice.scenario == nullptr) {
    Report(error, parseError.line, source != nullptr ? lumapi_sim::DescribeError(source, parseError) : message);
    return 0;
  }
  Simulator::Instance().Choose(std::move(choice));
  return 1;
}

void lumapi_sim_off(void) { Simulator::Instance().Choose(std::nullopt); }

int lumapi_sim_running(void) { return Simulator::Instance().Running() ? 1 : 0; }

}  // extern "C"
