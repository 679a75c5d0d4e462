#include "window_manager.h"

#include <algorithm>
#include <cctype>

#include "loaded_modules.h"
#include "thread_identity.h"
#include "tick_count.h"

namespace win32emu {
namespace {

std::string FoldCase(const char* name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// A null instance means the program's own module, as on Windows.
HINSTANCE EffectiveInstance(HINSTANCE instance) { return instance != nullptr ? instance : MainModule(); }

}  // namespace

WindowManager& WindowManager::Instance() {
  // Never destroyed: threads that end during process exit still report to it.
  static WindowManager* manager = new WindowManager;
  return *manager;
}

WindowManager::Queue& WindowManager::QueueOfCallerLocked(DWORD caller) {
  auto& queue = queues_[caller];
  if (!queue) queue = std::make_unique<Queue>();
  return *queue;
}

void WindowManager::EnsureQueueOfCaller() {
  const DWORD caller = CurrentThreadId();
  std::lock_guard<std::mutex> lock(mutex_);
  QueueOfCallerLocked(caller);
}

ATOM WindowManager::RegisterClass(const WNDCLASSA& windowClass) {
  if (windowClass.lpszClassName == nullptr || windowClass.lpszClassName[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const DWORD caller = CurrentThreadId();
  ClassKey key(FoldCase(windowClass.lpszClassName), EffectiveInstance(windowClass.hInstance));
  std::lock_guard<std::mutex> lock(mutex_);
  QueueOfCallerLocked(caller);
  if (classes_.count(key) != 0) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  const ATOM atom = ++lastAtom_;
  classes_.emplace(std::move(key), WindowClass{windowClass.lpfnWndProc, atom});
  return atom;
}

BOOL WindowManager::UnregisterClass(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr || reinterpret_cast<uintptr_t>(name) <= 0xFFFF) {
    SetLastError(name == nullptr ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;  // classes are found by name only here; no caller unregisters by atom
  }
  const ClassKey key(FoldCase(name), EffectiveInstance(instance));
  std::lock_guard<std::mutex> lock(mutex_);
  QueueOfCallerLocked(CurrentThreadId());
  auto found = classes_.find(key);
  if (found == classes_.end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (const auto& window : windows_) {
    if (window.second.classAtom == found->second.atom) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
  }
  classes_.erase(found);
  return TRUE;
}

HWND WindowManager::CreateWindow(CREATESTRUCTA& creation) {
  if (creation.lpszClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const DWORD caller = CurrentThreadId();
  const ClassKey key(FoldCase(creation.lpszClass), EffectiveInstance(creation.hInstance));
  HWND window;
  WNDPROC procedure;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Queue& queue = QueueOfCallerLocked(caller);
    auto found = classes_.find(key);
    if (found == classes_.end()) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    // Never reused, so a handle of a destroyed window stays invalid.
    lastWindowValue_ += 4;
    window = reinterpret_cast<HWND>(0x20000 + lastWindowValue_);
    procedure = found->second.procedure;
    windows_.emplace(window, Window{procedure, caller, found->second.atom});
    queue.windows.insert(window);
  }
  if (procedure == nullptr) return window;
  // The window exists while its procedure hears of the creation.
  const LPARAM creationParameter = reinterpret_cast<LPARAM>(&creation);
  if (procedure(window, WM_NCCREATE, 0, creationParameter) == FALSE) {
    procedure(window, WM_NCDESTROY, 0, 0);
    std::lock_guard<std::mutex> lock(mutex_);
    RemoveWindow(window, caller);
    return nullptr;
  }
  if (procedure(window, WM_CREATE, 0, creationParameter) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  procedure(window, WM_SIZE, 0, 0);  // restored, 0 by 0
  procedure(window, WM_MOVE, 0, 0);  // at 0, 0
  return window;
}

BOOL WindowManager::DestroyWindow(HWND window) {
  const DWORD caller = CurrentThreadId();
  WNDPROC procedure;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    QueueOfCallerLocked(caller);
    auto found = windows_.find(window);
    if (found == windows_.end()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (found->second.owner != caller) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (found->second.destroying) return TRUE;  // called again from its own WM_DESTROY
    found->second.destroying = true;
    procedure = found->second.procedure;
  }
  // The window is still valid while its procedure hears of the destruction.
  if (procedure != nullptr) {
    procedure(window, WM_DESTROY, 0, 0);
    procedure(window, WM_NCDESTROY, 0, 0);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  RemoveWindow(window, caller);
  return TRUE;
}

void WindowManager::RemoveWindow(HWND window, DWORD owner) {
  windows_.erase(window);
  Queue& queue = QueueOfCallerLocked(owner);
  queue.windows.erase(window);
  // Messages still queued for the window are dropped with it.
  auto& messages = queue.messages;
  messages.erase(std::remove_if(messages.begin(), messages.end(),
                                [window](const MSG& m) { return m.hwnd == window; }),
                 messages.end());
}

bool WindowManager::IsWindow(HWND window) {
  const DWORD caller = CurrentThreadId();
  std::lock_guard<std::mutex> lock(mutex_);
  QueueOfCallerLocked(caller);
  return windows_.count(window) != 0;
}

WNDPROC WindowManager::ProcedureForCaller(HWND window, DWORD otherThreadError) {
  const DWORD caller = CurrentThreadId();
  std::lock_guard<std::mutex> lock(mutex_);
  QueueOfCallerLocked(caller);
  auto found = windows_.find(window);
  if (found == windows_.end()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (found->second.owner != caller) {
    SetLastError(otherThreadError);
    return nullptr;
  }
  return found->second.procedure;
}

bool WindowManager::PostLocked(Queue& queue, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG posted{};
  posted.hwnd = window;
  posted.message = message;
  posted.wParam = wParam;
  posted.lParam = lParam;
  posted.time = TickCount();
  queue.messages.push_back(posted);
  queue.arrived.notify_one();  // only the owner thread ever waits on its queue
  return true;
}

BOOL WindowManager::PostToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD caller = CurrentThreadId();
  std::lock_guard<std::mutex> lock(mutex_);
  QueueOfCallerLocked(caller);
  if (window == nullptr) {
    // A null window posts a thread message to the caller, as Windows does.
    return PostLocked(QueueOfCallerLocked(caller), nullptr, message, wParam, lParam);
  }
  auto found = windows_.find(window);
  if (found == windows_.end()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return PostLocked(*queues_.at(found->second.owner), window, message, wParam, lParam);
}

BOOL WindowManager::PostToThread(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD caller = CurrentThreadId();
  std::lock_guard<std::mutex> lock(mutex_);
  QueueOfCallerLocked(caller);
  auto found = queues_.find(threadId);
  if (found == queues_.end()) {
    // No such thread, a thread that has ended, or one that has not yet made a windowing call (Windows
    // refuses those too: the queue does not exist yet).
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return PostLocked(*found->second, nullptr, message, wParam, lParam);
}

bool WindowManager::Accepts(const MSG& message, HWND filter, UINT first, UINT last) {
  if (filter == reinterpret_cast<HWND>(-1)) {
    if (message.hwnd != nullptr) return false;
  } else if (filter != nullptr && message.hwnd != filter) {
    return false;
  }
  if (first == 0 && last == 0) return true;
  return message.message == WM_QUIT || (message.message >= first && message.message <= last);
}

std::deque<MSG>::iterator WindowManager::FindFirst(std::deque<MSG>& messages, HWND filter, UINT first,
                                                   UINT last) {
  if (filter == nullptr && first == 0 && last == 0) return messages.begin();
  return std::find_if(messages.begin(), messages.end(),
                      [&](const MSG& m) { return Accepts(m, filter, first, last); });
}

bool WindowManager::FilterIsValidLocked(HWND filter) {
  if (filter == nullptr || filter == reinterpret_cast<HWND>(-1) || windows_.count(filter) != 0) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

BOOL WindowManager::GetMessage(MSG* message, HWND filter, UINT first, UINT last) {
  const DWORD caller = CurrentThreadId();
  std::unique_lock<std::mutex> lock(mutex_);
  Queue& queue = QueueOfCallerLocked(caller);
  if (!FilterIsValidLocked(filter)) return -1;
  std::deque<MSG>::iterator taken;
  queue.arrived.wait(lock, [&] {
    taken = FindFirst(queue.messages, filter, first, last);
    return taken != queue.messages.end();
  });
  *message = *taken;
  queue.messages.erase(taken);
  return message->message == WM_QUIT ? 0 : 1;
}

BOOL WindowManager::PeekMessage(MSG* message, HWND filter, UINT first, UINT last, bool remove) {
  const DWORD caller = CurrentThreadId();
  std::lock_guard<std::mutex> lock(mutex_);
  Queue& queue = QueueOfCallerLocked(caller);
  if (!FilterIsValidLocked(filter)) return FALSE;
  auto found = FindFirst(queue.messages, filter, first, last);
  if (found == queue.messages.end()) return FALSE;
  *message = *found;
  if (remove) queue.messages.erase(found);
  return TRUE;
}

void WindowManager::ThreadEnded(DWORD threadId) {
  std::unique_ptr<Queue> ended;
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = queues_.find(threadId);
  if (found == queues_.end()) return;
  ended = std::move(found->second);
  queues_.erase(found);
  for (HWND window : ended->windows) windows_.erase(window);
}

}  // namespace win32emu
