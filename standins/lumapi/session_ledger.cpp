#include "session_ledger.h"

#include <algorithm>

namespace lumapi_standin {

void SessionLedger::Enter() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++callsInside_;
  counts_.most_calls_at_once = std::max(counts_.most_calls_at_once, callsInside_);
}

void SessionLedger::Leave() {
  std::lock_guard<std::mutex> lock(mutex_);
  --callsInside_;
}

void SessionLedger::Opened() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++counts_.opens;
  if (counts_.open_now > 0) ++counts_.overlapping_opens;
  ++counts_.open_now;
  counts_.most_open_at_once = std::max(counts_.most_open_at_once, counts_.open_now);
}

void SessionLedger::Refused() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++counts_.refused_opens;
}

void SessionLedger::Closed() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (counts_.open_now == 0) {
    ++counts_.closes_without_session;
    return;
  }
  ++counts_.closes;
  --counts_.open_now;
}

void SessionLedger::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  const int openNow = counts_.open_now;
  counts_ = lumapi_session_ledger{};
  counts_.open_now = openNow;
  counts_.most_open_at_once = openNow;
  counts_.most_calls_at_once = callsInside_;
}

lumapi_session_ledger SessionLedger::Summary() {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

}  // namespace lumapi_standin
