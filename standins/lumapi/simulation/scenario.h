// A scenario: the settings of a simulated session and its timeline of events, as a scenario file gives
// them (docs/scenario-format.md).
#ifndef LUMAPI_SIMULATION_SCENARIO_H
#define LUMAPI_SIMULATION_SCENARIO_H

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "event_record.h"

namespace lumapi_sim {

// The moment from which the timeline's times count.
enum class TimelineStart {
  Open,       // the session's eOpenApi
  Logon,      // the answer to the first successful eLogon
  Interface,  // the answer to the first successful eOpenInterface
};

struct ScenarioEntry {
  int64_t atMs;  // after the timeline's start
  int line;      // of the scenario text, for messages
  const EventLayout* layout;
  uint32_t code;
  std::vector<FieldSetting> settings;
};

struct Scenario {
  bool builtin = true;  // the model's own notifications (signal, range, congestion, battery, packets)
  int64_t tickMs = 500;     // how often the model takes a step
  int64_t latencyMs = 20;   // how long after a request its answer comes
  bool answers = true;      // answer requests (and announce the adapters at the opening) with events
  bool recorded = false;    // written by the recorder: a last line without its line break was cut short
  TimelineStart start = TimelineStart::Open;
  std::vector<ScenarioEntry> entries;  // ordered by time; entries of one time keep the order of the text
};

// The scenario when no scenario is given.
Scenario BuiltinScenario();

struct ScenarioError {
  int line = 0;
  std::string message;  // without the line
};

// Parses a scenario text. `source` names it in nothing but the caller's messages.
std::optional<Scenario> ParseScenario(std::string_view text, ScenarioError* error);

// "<source>:<line>: <message>", or "<source>: <message>" for line 0.
std::string DescribeError(const std::string& source, const ScenarioError& error);

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_SCENARIO_H
