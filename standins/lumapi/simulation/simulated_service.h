// One simulated session: the service model and a timeline of what is due when, in milliseconds on a
// clock the caller keeps. Answers to requests, the scenario's events and the model's steps are taken in
// the order of their times; at one time, in the order they were scheduled (a scenario's events before
// the model's step). Not thread-safe: the caller serialises.
#ifndef LUMAPI_SIMULATION_SIMULATED_SERVICE_H
#define LUMAPI_SIMULATION_SIMULATED_SERVICE_H

#include <stdint.h>

#include <memory>
#include <optional>
#include <queue>
#include <vector>

#include "scenario.h"
#include "service_model.h"

namespace lumapi_sim {

class SimulatedService {
 public:
  SimulatedService(uint64_t seed, std::shared_ptr<const Scenario> scenario);

  // The session opens at `nowMs`.
  void Open(int64_t nowMs);
  // A request at `nowMs`; its answers are due after the scenario's latency.
  Outcome Request(const Request& request, int64_t nowMs);
  // When the next record is due, if anything is still to come.
  std::optional<int64_t> NextDueMs() const;
  // The records due at or before `nowMs`, in order, and what the model makes of them.
  std::vector<RecordBytes> TakeDue(int64_t nowMs);

 private:
  enum class Kind { Answer, Entry, Step };
  struct Item {
    int64_t dueMs;
    uint64_t order;
    Kind kind;
    size_t answer;   // Answer: index into answers_
  };
  struct Later {
    bool operator()(const Item& a, const Item& b) const {
      return a.dueMs != b.dueMs ? a.dueMs > b.dueMs : a.order > b.order;
    }
  };

  void Schedule(int64_t dueMs, Kind kind, size_t index);
  void StartTimeline(int64_t startMs);
  // Puts the timeline's next entry, if any, on the queue: one at a time, so that a long timeline is
  // read as it is posted.
  void ScheduleNextEntry();

  std::shared_ptr<const Scenario> scenario_;
  ServiceModel model_;
  std::priority_queue<Item, std::vector<Item>, Later> due_;
  std::vector<std::optional<EventValues>> answers_;  // emptied once taken
  uint64_t nextOrder_ = 0;
  bool timelineStarted_ = false;
  std::unique_ptr<TimelineReader> timeline_;
  std::optional<ScenarioEntry> nextEntry_;  // the entry on the queue
  int64_t timelineStartMs_ = 0;
  // The entries take the orders from here on, as if all had been scheduled when the timeline started.
  uint64_t entryOrder_ = 0;
};

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_SIMULATED_SERVICE_H
