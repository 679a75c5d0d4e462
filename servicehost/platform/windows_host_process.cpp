// Starting the host on Windows: two anonymous pipes whose host ends are inheritable and listed, alone,
// in the start's PROC_THREAD_ATTRIBUTE_HANDLE_LIST, so the host inherits them and nothing else; no named
// object exists that another process could open.
#include <windows.h>

#include <string>

#include "host_process.h"
#include "windows_channel.h"

namespace servicehost {

namespace {

class WindowsHostProcess : public HostProcess {
 public:
  WindowsHostProcess(HANDLE process, DWORD id) : process_(process), id_(id) {}
  ~WindowsHostProcess() override { CloseHandle(process_); }
  unsigned long Id() const override { return id_; }
  int WaitForExit() override {
    WaitForSingleObject(process_, INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process_, &code)) return -1;
    return static_cast<int>(code);
  }
  void Kill() override { TerminateProcess(process_, 1); }

 private:
  HANDLE process_;
  DWORD id_;
};

std::string LastErrorText(const char* what) { return std::string(what) + " (error " + std::to_string(GetLastError()) + ")"; }

// Quotes one argument as the C runtime's command-line parser reads it back.
std::string Quoted(const std::string& argument) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') out.append(2 * backslashes + 1, '\\');
    else out.append(backslashes, '\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(2 * backslashes, '\\');
  return out + "\"";
}

}  // namespace

bool StartHostProcess(const std::string& program, const std::vector<std::string>& arguments,
                      std::unique_ptr<HostProcess>* process, std::unique_ptr<ByteStream>* stream,
                      std::string* error) {
  HANDLE toHostRead = nullptr, toHostWrite = nullptr, fromHostRead = nullptr, fromHostWrite = nullptr;
  if (!CreatePipe(&toHostRead, &toHostWrite, nullptr, 0) || !CreatePipe(&fromHostRead, &fromHostWrite, nullptr, 0)) {
    *error = LastErrorText("no pipes for the channel");
    if (toHostRead != nullptr) CloseHandle(toHostRead);
    if (toHostWrite != nullptr) CloseHandle(toHostWrite);
    return false;
  }
  HANDLE inherited[2] = {toHostRead, fromHostWrite};
  SetHandleInformation(toHostRead, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  SetHandleInformation(fromHostWrite, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

  std::string commandLine = Quoted(program);
  for (const std::string& a : arguments) commandLine += " " + Quoted(a);
  commandLine += " --channel " + std::to_string(reinterpret_cast<uintptr_t>(toHostRead)) + " " +
                 std::to_string(reinterpret_cast<uintptr_t>(fromHostWrite));

  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::string attributeBytes(size, '\0');
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(&attributeBytes[0]);
  bool started = false;
  PROCESS_INFORMATION info{};
  if (InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
    if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited,
                                  nullptr, nullptr)) {
      STARTUPINFOEXA startup{};
      startup.StartupInfo.cb = sizeof startup;
      startup.lpAttributeList = attributes;
      started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                               EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup.StartupInfo, &info) != 0;
      if (!started) *error = LastErrorText(("cannot start " + program).c_str());
    } else {
      *error = LastErrorText("cannot list the channel's handles");
    }
    DeleteProcThreadAttributeList(attributes);
  } else {
    *error = LastErrorText("cannot make the start's attribute list");
  }
  CloseHandle(toHostRead);
  CloseHandle(fromHostWrite);
  if (!started) {
    CloseHandle(toHostWrite);
    CloseHandle(fromHostRead);
    return false;
  }
  CloseHandle(info.hThread);
  process->reset(new WindowsHostProcess(info.hProcess, info.dwProcessId));
  stream->reset(new PipeStream(fromHostRead, toHostWrite));
  return true;
}

}  // namespace servicehost
