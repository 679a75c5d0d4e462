// Drives a SimulatedService on a clock of the test's own: requests at given times, and every record with
// the time it fell due.
#ifndef TESTS_SIMULATION_SERVICE_TIMELINE_H
#define TESTS_SIMULATION_SERVICE_TIMELINE_H

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "record_view.h"
#include "scenario.h"
#include "simulated_service.h"

struct TimedRecord {
  int64_t atMs;
  RecordView record;
};

inline std::shared_ptr<const lumapi_sim::Scenario> ScenarioOf(const std::string& text) {
  lumapi_sim::ScenarioError error;
  std::optional<lumapi_sim::Scenario> scenario = lumapi_sim::ParseScenario(text, &error);
  if (!scenario) {
    ADD_FAILURE() << "line " << error.line << ": " << error.message;
    return std::make_shared<const lumapi_sim::Scenario>();
  }
  return std::make_shared<const lumapi_sim::Scenario>(std::move(*scenario));
}

inline std::shared_ptr<const lumapi_sim::Scenario> Builtin() {
  return std::make_shared<const lumapi_sim::Scenario>(lumapi_sim::BuiltinScenario());
}

inline lumapi_sim::Request Req(const std::string& operation, std::vector<int64_t> ints = {},
                               std::vector<std::optional<std::u16string>> texts = {}) {
  return lumapi_sim::Request{operation, std::move(ints), std::move(texts)};
}

class ServiceTimeline {
 public:
  ServiceTimeline(uint64_t seed, std::shared_ptr<const lumapi_sim::Scenario> scenario)
      : service_(seed, std::move(scenario)) {
    service_.Open(0);
  }

  // Takes everything due up to `ms`, then makes the request at `ms`.
  lumapi_sim::Outcome At(int64_t ms, const lumapi_sim::Request& request) {
    Until(ms);
    return service_.Request(request, ms);
  }
  // Every record due up to `ms`, with its time; the clock stays at `ms`.
  std::vector<TimedRecord> Until(int64_t ms) {
    std::vector<TimedRecord> taken;
    for (std::optional<int64_t> next = service_.NextDueMs(); next && *next <= ms; next = service_.NextDueMs()) {
      for (lumapi_sim::RecordBytes& bytes : service_.TakeDue(*next)) {
        taken.push_back({*next, RecordView(std::move(bytes))});
      }
    }
    all_.insert(all_.end(), taken.begin(), taken.end());
    return taken;
  }
  const std::vector<TimedRecord>& all() const { return all_; }

 private:
  lumapi_sim::SimulatedService service_;
  std::vector<TimedRecord> all_;
};

// Logs on and opens FieldNet's first interface at `ms`; returns its handle.
inline int32_t LogOnAndOpen(ServiceTimeline& timeline, int64_t ms) {
  timeline.At(ms, Req("eLogon", {}, {u"dispatcher", u"secret", std::nullopt, std::nullopt}));
  const lumapi_sim::Outcome opened = timeline.At(ms, Req("eOpenInterface", {}, {u"FieldNet", u"Radio1"}));
  return opened.handle.value_or(0);
}

#endif  // TESTS_SIMULATION_SERVICE_TIMELINE_H
