// The host's trace library found by a wide InstallPath: under code page 1252, an InstallPath naming a
// folder outside the code page (Юзер) that holds the trace stand-in. The host's own line of a failed
// start is written by that copy: through the ANSI calls the folder's name would come back as question
// marks, no library would load and no line would be written. Runs with HostOwnLines.* (the stand-in at
// level 3 from its load, its lines also in the file LUMTRACE_LINE_LOG names).
#include <windows.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/host_process.h"
#include "platform/module_paths.h"
#include "service_host_fixture.h"

namespace {

const wchar_t kProductKey[] = L"SOFTWARE\\Korvex\\Airvane";

// The product's key in the installer's (32-bit) view, where the host reads it.
struct ProductKey {
  HKEY key = nullptr;
  ProductKey() {
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0, KEY_READ | KEY_WRITE | KEY_WOW64_32KEY, nullptr,
                    &key, nullptr);
  }
  ~ProductKey() {
    if (key != nullptr) RegCloseKey(key);
  }
  bool Read(std::wstring* value) const {
    wchar_t data[32768] = {};
    DWORD size = sizeof data - sizeof(wchar_t);
    if (RegQueryValueExW(key, L"InstallPath", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS) {
      return false;
    }
    *value = data;
    return true;
  }
  bool Write(const std::wstring& value) const {
    return RegSetValueExW(key, L"InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
};

// The run's InstallPath, given back however the case ends.
struct InstallPathRestored {
  const ProductKey& product;
  std::wstring previous;
  ~InstallPathRestored() { product.Write(previous); }
};

std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &out[0], n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

TEST(HostOwnLines, AnInstallPathOutsideTheCodePageIsFollowed) {
  ASSERT_EQ(1252u, GetACP()) << "the test's locale gives another ANSI code page";
  const char* log = getenv("LUMTRACE_LINE_LOG");
  ASSERT_NE(nullptr, log) << "LUMTRACE_LINE_LOG is not set";
  ProductKey product;
  ASSERT_NE(nullptr, product.key);
  InstallPathRestored restored{product, std::wstring()};
  ASSERT_TRUE(product.Read(&restored.previous)) << "the run's registry names no InstallPath";

  // A copy of the run's trace stand-in in a folder named Юзер, which InstallPath then names.
  const std::wstring root = Wide(servicehost::ProgramFolder()) + L"\\trace-paths";
  const std::wstring folder = root + L"\\\u042E\u0437\u0435\u0440";
  CreateDirectoryW(root.c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
  ASSERT_TRUE(CopyFileW((restored.previous + L"\\lumtrace.dll").c_str(), (folder + L"\\lumtrace.dll").c_str(), FALSE))
      << "error " << GetLastError();
  ASSERT_TRUE(product.Write(folder));

  std::remove(log);
  const std::string program = servicehost::JoinPath(servicehost::ProgramFolder(), servicehost::HostProgramFileName());
  const std::string nowhere = servicehost::JoinPath(servicehost::ProgramFolder(), "no-service-here");
  std::unique_ptr<servicehost::HostProcess> process;
  std::unique_ptr<servicehost::ByteStream> stream;
  std::string error;
  ASSERT_TRUE(servicehost::StartHostProcess(program, {"--service-folder", nowhere},
                                            servicehost_test::kGenerousMs, &process, &stream, &error)) << error;
  EXPECT_EQ(3, process->WaitForExit()) << "the host's exit code for a service library not found";
  std::ifstream file(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(1u, lines.size()) << "one line of the host's own, written by the trace library in Юзер";
  EXPECT_EQ(0u, lines[0].find("LUMAPIHOST|the service host could not start: ")) << lines[0];
}

}  // namespace
