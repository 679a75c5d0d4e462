#include "simulated_service.h"

namespace lumapi_sim {

SimulatedService::SimulatedService(uint64_t seed, std::shared_ptr<const Scenario> scenario)
    : scenario_(std::move(scenario)), model_(seed) {}

namespace {

// More orders than a timeline can have entries, kept for them when it starts.
constexpr uint64_t kEntryOrders = uint64_t{1} << 48;

}  // namespace

void SimulatedService::Schedule(int64_t dueMs, Kind kind, size_t index) {
  due_.push({dueMs, nextOrder_++, kind, kind == Kind::Answer ? index : 0});
}

void SimulatedService::ScheduleNextEntry() {
  nextEntry_ = timeline_->Next();
  if (nextEntry_) due_.push({timelineStartMs_ + nextEntry_->atMs, entryOrder_++, Kind::Entry, 0});
}

void SimulatedService::StartTimeline(int64_t startMs) {
  if (timelineStarted_) return;
  timelineStarted_ = true;
  timelineStartMs_ = startMs;
  timeline_ = OpenTimeline(*scenario_);
  entryOrder_ = nextOrder_;
  nextOrder_ += kEntryOrders;
  ScheduleNextEntry();
  if (scenario_->builtin) Schedule(startMs + scenario_->tickMs, Kind::Step, 0);
}

void SimulatedService::Open(int64_t nowMs) {
  std::vector<EventValues> announcements = model_.Opening(nowMs);
  if (!scenario_->answers) announcements.clear();  // a recording holds the announcement on its timeline
  for (EventValues& announcement : announcements) {
    answers_.emplace_back(std::move(announcement));
    Schedule(nowMs + scenario_->latencyMs, Kind::Answer, answers_.size() - 1);
  }
  if (scenario_->start == TimelineStart::Open) StartTimeline(nowMs);
}

Outcome SimulatedService::Request(const lumapi_sim::Request& request, int64_t nowMs) {
  Outcome outcome = model_.Answer(request, nowMs);
  const int64_t answerMs = nowMs + scenario_->latencyMs;
  // Without answers the request still changes the model and returns its status and values at once;
  // only its events are left to the timeline.
  if (!scenario_->answers) outcome.answers.clear();
  for (EventValues& answer : outcome.answers) {
    answers_.emplace_back(std::move(answer));
    Schedule(answerMs, Kind::Answer, answers_.size() - 1);
  }
  outcome.answers.clear();
  if ((scenario_->start == TimelineStart::Logon && outcome.loggedOn) ||
      (scenario_->start == TimelineStart::Interface && outcome.interfaceOpened)) {
    StartTimeline(answerMs);
  }
  return outcome;
}

std::optional<int64_t> SimulatedService::NextDueMs() const {
  if (due_.empty()) return std::nullopt;
  return due_.top().dueMs;
}

std::vector<RecordBytes> SimulatedService::TakeDue(int64_t nowMs) {
  std::vector<RecordBytes> records;
  while (!due_.empty() && due_.top().dueMs <= nowMs) {
    const Item item = due_.top();
    due_.pop();
    switch (item.kind) {
      case Kind::Answer: {
        records.push_back(answers_[item.answer]->Build(model_.ActiveHandle()));
        answers_[item.answer].reset();
        break;
      }
      case Kind::Entry: {
        if (model_.ShutDown()) break;  // a service that was shut down tells nothing more
        const ScenarioEntry entry = std::move(*nextEntry_);
        ScheduleNextEntry();
        RecordBytes record = BuildRecord(*entry.layout, entry.code, entry.settings, model_.ActiveHandle());
        model_.Observe(*entry.layout, record);
        records.push_back(std::move(record));
        break;
      }
      case Kind::Step: {
        if (model_.ShutDown()) break;
        for (const EventValues& event : model_.Step(item.dueMs)) records.push_back(event.Build(model_.ActiveHandle()));
        Schedule(item.dueMs + scenario_->tickMs, Kind::Step, 0);
        break;
      }
    }
  }
  // Answers taken leave empty slots behind; once none is pending they can all go.
  bool pendingAnswer = false;
  for (const auto& answer : answers_) pendingAnswer = pendingAnswer || answer.has_value();
  if (!pendingAnswer) answers_.clear();
  return records;
}

}  // namespace lumapi_sim
