// Threads attached to the fake virtual machine, each with its own JNIEnv and local frames.
#include "jni_tables.h"
#include "state.h"

namespace fakejvm::detail {

std::size_t ThreadState::liveLocals() const {
  std::size_t n = 0;
  for (const Frame& f : frames) n += f.refs.size();
  return n;
}

std::size_t ThreadState::pushedFrames() const {
  std::size_t n = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    if (!frames[i].nativeBoundary) ++n;
  }
  return n;
}

std::string ThreadState::label() const {
  if (number == 1) return "thread " + name;
  return "thread " + std::to_string(number) + " \"" + name + "\"";
}

ThreadState* State::current() {
  const auto it = attached.find(std::this_thread::get_id());
  return it == attached.end() ? nullptr : it->second;
}

ThreadState& State::attach(const std::string& name) {
  auto thread = std::make_unique<ThreadState>();
  thread->slot.env.functions = nativeInterface();
  thread->slot.magic = kEnvMagic;
  thread->slot.state = this;
  thread->slot.thread = thread.get();
  thread->number = static_cast<int>(threads.size()) + 1;
  thread->name = name.empty() ? (thread->number == 1 ? "main" : "Thread-" + std::to_string(thread->number))
                              : name;
  thread->id = std::this_thread::get_id();
  thread->frames.emplace_back();  // the base frame, as a JVM gives an attached thread
  ThreadState& ref = *thread;
  threads.push_back(std::move(thread));
  attached[ref.id] = &ref;
  changedState();
  return ref;
}

void State::detach(ThreadState& thread) {
  thread.localsAtDetach = thread.liveLocals();
  while (!thread.frames.empty()) {
    freeFrame(thread, thread.frames.size() - 1, DeadReason::ThreadDetached);
    thread.frames.pop_back();
  }
  thread.pending.reset();
  thread.checkDueFrom.clear();
  thread.attached = false;
  attached.erase(thread.id);
  changedState();
}

}  // namespace fakejvm::detail
