// A scenario: the settings of a simulated session and its timeline of events, as a scenario file gives
// them (docs/scenario-format.md).
#ifndef LUMAPI_SIMULATION_SCENARIO_H
#define LUMAPI_SIMULATION_SCENARIO_H

#include <stdint.h>

#include <memory>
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

// The entries of a timeline, one at a time in the order they are posted (by time; entries of one time in
// the order of their lines).
class TimelineReader {
 public:
  virtual ~TimelineReader() = default;
  // The next entry, or std::nullopt at the end.
  virtual std::optional<ScenarioEntry> Next() = 0;
};

// A timeline that is read as it replays, from a file whose times are in order: each session opens a
// reader of its own, which holds one line at a time.
class StreamedTimeline {
 public:
  virtual ~StreamedTimeline() = default;
  virtual std::unique_ptr<TimelineReader> Open() const = 0;
};

struct Scenario {
  bool builtin = true;  // the model's own notifications (signal, range, congestion, battery, packets)
  int64_t tickMs = 500;     // how often the model takes a step
  int64_t latencyMs = 20;   // how long after a request its answer comes
  bool answers = true;      // answer requests (and announce the adapters at the opening) with events
  bool recorded = false;    // written by the recorder: a last line without its line break was cut short
  TimelineStart start = TimelineStart::Open;
  std::vector<ScenarioEntry> entries;  // ordered by time; entries of one time keep the order of the text
  // Set for a file read as it replays; `entries` is then empty.
  std::shared_ptr<const StreamedTimeline> streamed;
};

// Reads the scenario's timeline from its start: its entries, or its file.
std::unique_ptr<TimelineReader> OpenTimeline(const Scenario& scenario);

// At most this many events in a scenario given as a text, or in a file whose times are not in order:
// they are held and sorted. A file whose times are in order is read as it replays, without a bound.
constexpr size_t kMaxHeldEntries = 100000;
// The latest time a timeline's event may have: 30 days after its start.
constexpr int64_t kMaxTimeMs = 30LL * 24 * 3600 * 1000;

// The scenario when no scenario is given.
Scenario BuiltinScenario();

struct ScenarioError {
  int line = 0;
  std::string message;  // without the line
};

// Parses a scenario text.
std::optional<Scenario> ParseScenario(std::string_view text, ScenarioError* error);

// Reads a scenario file (its path in UTF-8) once through, checking every line. A file whose times are in
// order is not held: the scenario reads it again, line by line, at each replay. A file changed after it
// was checked is not replayed past the change (its timeline ends, with a line on stderr).
std::optional<Scenario> ParseScenarioFile(const std::string& path, ScenarioError* error);

// "<source>:<line>: <message>", or "<source>: <message>" for line 0.
std::string DescribeError(const std::string& source, const ScenarioError& error);

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_SCENARIO_H
