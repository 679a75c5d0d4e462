#include "thread_identity.h"

#include <atomic>

#include "window_manager.h"

namespace win32emu {
namespace {

std::atomic<DWORD> lastIssued{0};

DWORD IssueId() {
  // Multiples of four, as Windows issues them; never reused, so a stale id stays invalid.
  return 4 * lastIssued.fetch_add(1, std::memory_order_relaxed) + 4;
}

// Lives as long as the thread; its destructor runs when the thread exits (also for threads this layer
// did not start).
struct ThreadAnchor {
  DWORD id = 0;
  bool ended = false;

  void End() {
    if (id != 0 && !ended) {
      ended = true;
      WindowManager::Instance().ThreadEnded(id);
    }
  }
  ~ThreadAnchor() { End(); }
};

thread_local ThreadAnchor anchor;

}  // namespace

DWORD CurrentThreadId() {
  if (anchor.id == 0) anchor.id = IssueId();
  return anchor.id;
}

DWORD ReserveThreadId() { return IssueId(); }

void AdoptThreadId(DWORD id) { anchor.id = id; }

void EndCurrentThread() { anchor.End(); }

}  // namespace win32emu
