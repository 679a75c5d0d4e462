/*
 * Starts, suspends, probes and kills processes through the Win32 API. StartChild joins the quoted
 * program and arguments into one command line and gives the process handle to a WindowsChild,
 * which ends the process before it closes the handle. The functions that take a process id open
 * handles of their own, which Handle closes on every way out.
 */
#include <windows.h>

#include <tlhelp32.h>

#include "child_process.h"

namespace {

struct HandleCloser {
  void operator()(HANDLE h) const {
    // OpenProcess and OpenThread fail with null, CreateToolhelp32Snapshot with
    // INVALID_HANDLE_VALUE; neither is a handle to close.
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using Handle = std::unique_ptr<void, HandleCloser>;

class WindowsChild : public ChildProcess {
 public:
  explicit WindowsChild(HANDLE process) : process_(process) {}
  ~WindowsChild() override { KillAndWait(); }
  bool KillAndWait() override {
    if (!process_) return false;
    const bool killed = TerminateProcess(process_.get(), 1) != 0;
    WaitForSingleObject(process_.get(), INFINITE);
    process_.reset();
    return killed;
  }

 private:
  Handle process_;
};

std::wstring Quoted(const std::string& text) {
  std::wstring wide(text.begin(), text.end());  // the tests' paths are ASCII
  return L"\"" + wide + L"\"";
}

}  // namespace

std::unique_ptr<ChildProcess> StartChild(const std::string& program, const std::vector<std::string>& arguments) {
  std::wstring commandLine = Quoted(program);
  for (const std::string& a : arguments) commandLine += L" " + Quoted(a);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
    return nullptr;
  }
  CloseHandle(info.hThread);
  return std::make_unique<WindowsChild>(info.hProcess);
}

bool StopProcess(unsigned long processId) {
  // Every thread suspended, as a deadlock in the maker's DLL leaves the host: it reads nothing more.
  Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (snapshot.get() == INVALID_HANDLE_VALUE) return false;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int suspended = 0;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
    // A thread snapshot covers the whole system, whatever process id it is asked for, so the owner
    // is compared here.
    if (entry.th32OwnerProcessID != processId) continue;
    Handle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID));
    // SuspendThread returns the previous suspend count, so 0 is a success and only -1 a failure.
    if (thread && SuspendThread(thread.get()) != static_cast<DWORD>(-1)) ++suspended;
  }
  return suspended > 0;
}

bool ProcessRuns(unsigned long processId) {
  Handle process(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId)));
  // An ended process can still be opened while someone holds a handle to it, so the wait decides:
  // its handle is signalled at the end, and a timeout means it runs.
  return process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

void EndProcess(unsigned long processId) {
  Handle process(OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(processId)));
  if (process) TerminateProcess(process.get(), 1);
}
