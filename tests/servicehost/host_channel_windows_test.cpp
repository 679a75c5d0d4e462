// The host started by hand on Windows takes its channel only from the message its starter posts, and only
// when both handles it names are pipes of its own process: a message that names no handle, or a handle
// of another kind, ends it at once with exit code 2 (HOST_EXIT_BAD_COMMAND_LINE), so no other process
// can post it a working channel.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The channel's message, as docs/service-host.md gives it: WM_APP + 0x148, wParam the read end and
// lParam the write end.
constexpr UINT kChannelMessage = WM_APP + 0x148;
constexpr DWORD kGenerousMs = 20000;

std::wstring Own(const wchar_t* name) {
  wchar_t path[32768];
  const DWORD n = GetModuleFileNameW(nullptr, path, 32768);
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

TEST(HostChannel, AMessageThatNamesNoPipeEndsTheHostAtOnce) {
  struct Case {
    const char* name;
    bool eventHandles;  // handles of the host, but of an event; else values that name nothing
  };
  const Case cases[] = {{"values that name no handle", false}, {"handles of an event", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring program = Own(L"lumapihost.exe");
    std::wstring commandLine = L"\"" + program + L"\" --channel message 20000";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &info));
    CloseHandle(info.hThread);
    WPARAM first = 0x1234;
    LPARAM second = 0x5678;
    if (c.eventHandles) {
      HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      HANDLE a = nullptr, b = nullptr;
      ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), event, info.hProcess, &a, 0, FALSE, DUPLICATE_SAME_ACCESS));
      ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), event, info.hProcess, &b, 0, FALSE, DUPLICATE_SAME_ACCESS));
      CloseHandle(event);
      first = reinterpret_cast<WPARAM>(a);
      second = reinterpret_cast<LPARAM>(b);
    }
    // Repeated until the host has made its message queue.
    const ULONGLONG end = GetTickCount64() + kGenerousMs;
    bool posted = false;
    while (!(posted = PostThreadMessageW(info.dwThreadId, kChannelMessage, first, second) != 0) &&
           WaitForSingleObject(info.hProcess, 5) == WAIT_TIMEOUT && GetTickCount64() < end) {
    }
    EXPECT_TRUE(posted);
    const bool ended = WaitForSingleObject(info.hProcess, kGenerousMs) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(info.hProcess, 1);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    ASSERT_TRUE(ended) << "the host took the message for a channel";
    EXPECT_EQ(2u, code);
  }
}

}  // namespace
