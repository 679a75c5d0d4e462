// Starting the host on Windows. No handle is inheritable at any moment: two anonymous pipes are made,
// the host is created suspended with no inheritance, put in this process's job object, and its two
// ends are duplicated into it and named in a message to its main thread (windows_channel.h). So no
// other thread's start (a Java ProcessBuilder) can inherit an end and keep the channel open after the
// host's death. The job object kills the host when this process ends, however it ends, even when the
// host is stuck. The host has no console of its own, a process group of its own (a console's Ctrl-C
// reaches only this process) and its own folder as its current one; paths are passed wide.
#include <windows.h>

#include <string>

#include "host_process.h"
#include "windows_channel.h"
#include "windows_text.h"

namespace servicehost {

namespace {

struct HandleCloser {
  void operator()(HANDLE h) const {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using Handle = std::unique_ptr<void, HandleCloser>;

class WindowsHostProcess : public HostProcess {
 public:
  WindowsHostProcess(Handle process, DWORD id) : process_(std::move(process)), id_(id) {}
  unsigned long Id() const override { return id_; }
  int WaitForExit() override {
    WaitForSingleObject(process_.get(), INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.get(), &code)) return -1;
    return static_cast<int>(code);
  }
  void Kill() override { TerminateProcess(process_.get(), 1); }

 private:
  Handle process_;
  DWORD id_;
};

std::string LastErrorText(const std::string& what) {
  return what + " (error " + std::to_string(GetLastError()) + ")";
}

// The job every host is put in. Its handle is held by this process alone, never inheritable, and never
// closed: the system closes it when the process ends, and so kills every host in it.
HANDLE HostJob() {
  static HANDLE job = [] {
    HANDLE made = CreateJobObjectW(nullptr, nullptr);
    if (made == nullptr) return made;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (!SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      CloseHandle(made);
      return static_cast<HANDLE>(nullptr);
    }
    return made;
  }();
  return job;
}

// Quotes one argument as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') out.append(2 * backslashes + 1, L'\\');
    else out.append(backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Moves `local` into `process`: the copy's value there, or null.
HANDLE MoveInto(HANDLE process, Handle* local) {
  HANDLE remote = nullptr;
  const BOOL moved = DuplicateHandle(GetCurrentProcess(), local->release(), process, &remote, 0, FALSE,
                                     DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE);
  return moved ? remote : nullptr;
}

// Posts the channel to the host's main thread once its queue exists; false when the host ended first or
// made no queue within `timeoutMs` (0: no limit while it lives).
bool PostChannel(HANDLE process, DWORD thread, HANDLE readEnd, HANDLE writeEnd, unsigned int timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  while (!PostThreadMessageW(thread, kChannelMessage, reinterpret_cast<WPARAM>(readEnd),
                             reinterpret_cast<LPARAM>(writeEnd))) {
    if (WaitForSingleObject(process, 1) != WAIT_TIMEOUT) return false;
    if (timeoutMs != 0 && GetTickCount64() - start >= timeoutMs) {
      SetLastError(ERROR_TIMEOUT);
      return false;
    }
  }
  return true;
}

}  // namespace

bool StartHostProcess(const std::string& program, const std::vector<std::string>& arguments,
                      unsigned int timeoutMs, std::unique_ptr<HostProcess>* process,
                      std::unique_ptr<ByteStream>* stream, std::string* error) {
  HANDLE job = HostJob();
  if (job == nullptr) {
    *error = LastErrorText("no job object for the service host");
    return false;
  }
  HANDLE ends[4] = {};
  if (!CreatePipe(&ends[0], &ends[1], nullptr, 0) || !CreatePipe(&ends[2], &ends[3], nullptr, 0)) {
    *error = LastErrorText("no pipes for the channel");
    for (HANDLE h : ends) HandleCloser()(h);
    return false;
  }
  Handle toHostRead(ends[0]), toHostWrite(ends[1]), fromHostRead(ends[2]), fromHostWrite(ends[3]);

  const std::wstring wideProgram = Wide(program);
  std::wstring commandLine = Quoted(wideProgram);
  for (const std::string& a : arguments) commandLine += L" " + Quoted(Wide(a));
  // The host waits for its channel no longer than this start does.
  commandLine += L" --channel " + Wide(kChannelByMessage) + L" " + std::to_wstring(timeoutMs);
  const std::wstring folder = FolderOf(wideProgram);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(wideProgram.c_str(), &commandLine[0], nullptr, nullptr, FALSE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT,
                      nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    *error = LastErrorText("cannot start " + program);
    return false;
  }
  Handle hostProcess(info.hProcess), hostThread(info.hThread);
  // Before Windows 8 a process in a job of its own (one started by a service manager, say) cannot put
  // its child in a second one. The host still runs then, and still ends when the channel ends; only a
  // stuck host would outlive such a JVM. Refusing the host would take the service from it altogether.
  AssignProcessToJobObject(job, hostProcess.get());
  HANDLE remoteRead = MoveInto(hostProcess.get(), &toHostRead);
  HANDLE remoteWrite = MoveInto(hostProcess.get(), &fromHostWrite);
  if (remoteRead == nullptr || remoteWrite == nullptr) {
    *error = LastErrorText("cannot hand the channel to the service host");
    TerminateProcess(hostProcess.get(), 1);
    return false;
  }
  if (ResumeThread(hostThread.get()) == static_cast<DWORD>(-1) ||
      !PostChannel(hostProcess.get(), info.dwThreadId, remoteRead, remoteWrite, timeoutMs)) {
    *error = GetLastError() == ERROR_TIMEOUT
                 ? "the service host " + program + " did not take its channel within " + std::to_string(timeoutMs) + " ms"
                 : LastErrorText("the service host " + program + " did not take its channel");
    TerminateProcess(hostProcess.get(), 1);
    return false;
  }
  process->reset(new WindowsHostProcess(std::move(hostProcess), info.dwProcessId));
  stream->reset(new PipeStream(fromHostRead.release(), toHostWrite.release()));
  return true;
}

}  // namespace servicehost
