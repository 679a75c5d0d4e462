#include "fakejvm/gtest.h"

#include "state.h"

namespace fakejvm {

::testing::AssertionResult NoViolations(Vm& vm) {
  detail::State& st = vm.state();
  std::lock_guard<std::mutex> lock(st.mu);
  st.reportedViolations = st.violations.size();
  if (st.violations.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << st.violations.size() << " JNI violation(s):";
  for (const std::string& v : st.violations) failure << "\n  " << v;
  return failure;
}

::testing::AssertionResult NoLeakedReferences(const Vm& vm) {
  const detail::State& st = vm.state();
  std::lock_guard<std::mutex> lock(st.mu);
  std::vector<std::string> live;
  if (st.globalCount) live.push_back(std::to_string(st.globalCount) + " global reference(s)");
  if (st.weakGlobalCount) live.push_back(std::to_string(st.weakGlobalCount) + " weak global reference(s)");
  for (const auto& entry : st.attached) {
    const std::size_t n = entry.second->liveLocals();
    if (n) live.push_back(std::to_string(n) + " local reference(s) of " + entry.second->label());
  }
  if (!st.pins.empty()) live.push_back(std::to_string(st.pins.size()) + " unreleased string or array pin(s)");
  if (live.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << "still live:";
  for (const std::string& l : live) failure << "\n  " << l;
  return failure;
}

::testing::AssertionResult NoPendingExceptions(const Vm& vm) {
  const detail::State& st = vm.state();
  std::lock_guard<std::mutex> lock(st.mu);
  std::vector<std::string> pending;
  for (const auto& entry : st.attached) {
    if (entry.second->pending) {
      pending.push_back(entry.second->label() + ": " + Object(entry.second->pending).describe());
    }
  }
  if (pending.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << "exception(s) pending:";
  for (const std::string& p : pending) failure << "\n  " << p;
  return failure;
}

}  // namespace fakejvm
