// Paths as Windows users have them, under code page 1252: the service-host set laid out in a folder
// named Юзер (outside the code page) with the service library in a folder named Müller starts its host
// from there and reaches the service; and the host's search for the service library takes neither the
// current folder nor a relative PATH entry, even where a service library lies. Each set is a copy of
// this build's proxy and host, loaded by full path as the bridge's own copy binds to it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "service/service_api.h"

namespace {

std::wstring Own(const wchar_t* relative = L"") {
  wchar_t path[32768];
  const DWORD n = GetModuleFileNameW(nullptr, path, 32768);
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L'\\')) + relative;
}

std::string Utf8(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

bool Copy(const std::wstring& from, const std::wstring& folder, const wchar_t* name) {
  CreateDirectoryW(folder.c_str(), nullptr);
  return CopyFileW(from.c_str(), (folder + L"\\" + name).c_str(), FALSE) != 0;
}

// One set's proxy, loaded from its folder.
struct Proxy {
  HMODULE module = nullptr;
  void (*setServiceFolder)(const char*) = nullptr;
  int (*endReason)(char*, int) = nullptr;
  unsigned long (*processId)() = nullptr;
  int(WINAPI* signalQuality)(int) = nullptr;
  int(WINAPI* closeApi)() = nullptr;

  explicit Proxy(const std::wstring& folder) {
    module = LoadLibraryExW((folder + L"\\lumapi.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) return;
    setServiceFolder = reinterpret_cast<decltype(setServiceFolder)>(Export("lumapihost_set_service_folder"));
    endReason = reinterpret_cast<decltype(endReason)>(Export("lumapihost_end_reason"));
    processId = reinterpret_cast<decltype(processId)>(Export("lumapihost_process_id"));
    signalQuality = reinterpret_cast<decltype(signalQuality)>(Export("eGetSignalQuality"));
    closeApi = reinterpret_cast<decltype(closeApi)>(Export("eCloseApi"));
  }
  // The proxy starts threads of its own and pins itself: it is never freed.
  void* Export(const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); }
  bool Complete() const { return setServiceFolder && endReason && processId && signalQuality && closeApi; }
  std::string Reason() const {
    char text[8192] = {};
    endReason(text, sizeof text);
    return text;
  }
};

std::wstring ImageOf(unsigned long processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
  if (process == nullptr) return std::wstring();
  wchar_t path[32768];
  DWORD n = 32768;
  const bool ok = QueryFullProcessImageNameW(process, 0, path, &n) != 0;
  CloseHandle(process);
  return ok ? std::wstring(path, n) : std::wstring();
}

class ServicePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(1252u, GetACP()) << "the test's locale gives another ANSI code page";
    // A fresh layout below this program's folder; the service folder is named by each case alone.
    root_ = Own(L"\\service-paths");
    CreateDirectoryW(root_.c_str(), nullptr);
    SetEnvironmentVariableW(L"LUMAPIJ_SERVICE_LIBRARY", nullptr);
  }
  bool LaySet(const std::wstring& folder) {
    return Copy(Own(L"\\lumapi.dll"), folder, L"lumapi.dll") && Copy(Own(L"\\lumapihost.exe"), folder, L"lumapihost.exe");
  }
  bool LayService(const std::wstring& folder) { return Copy(Own(L"\\..\\lumapi.dll"), folder, L"lumapi.dll"); }
  std::wstring root_;
};

TEST_F(ServicePaths, ASetInAFolderOutsideTheCodePageReachesAServiceInAnother) {
  const std::wstring set = root_ + L"\\\u042E\u0437\u0435\u0440";  // Юзер
  const std::wstring service = root_ + L"\\M\u00FCller";            // Müller
  ASSERT_TRUE(LaySet(set));
  ASSERT_TRUE(LayService(service));
  Proxy proxy(set);
  ASSERT_TRUE(proxy.Complete()) << "the proxy copy did not load: error " << GetLastError();
  proxy.setServiceFolder(Utf8(service).c_str());
  EXPECT_NE(BRIDGE_STATUS_SERVICE_HOST_ENDED, proxy.signalQuality(1)) << proxy.Reason();
  const std::wstring image = ImageOf(proxy.processId());
  EXPECT_EQ(Utf8(set + L"\\lumapihost.exe"), Utf8(image)) << "the host started is the set's own";
  proxy.closeApi();
}

TEST_F(ServicePaths, NeitherTheCurrentFolderNorARelativePathEntryIsSearched) {
  const std::wstring set = root_ + L"\\plain";
  const std::wstring current = root_ + L"\\current";
  ASSERT_TRUE(LaySet(set));
  // A service library in the current folder, in a folder below it and below the host's folder, each
  // named by a relative PATH entry.
  ASSERT_TRUE(LayService(current));
  ASSERT_TRUE(LayService(current + L"\\relative"));
  ASSERT_TRUE(LayService(set + L"\\relative"));
  wchar_t before[32768] = {};
  const DWORD n = GetEnvironmentVariableW(L"PATH", before, 32768);
  ASSERT_TRUE(n > 0 && n < 32768);
  wchar_t previousFolder[32768] = {};
  GetCurrentDirectoryW(32768, previousFolder);
  ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));
  SetEnvironmentVariableW(L"PATH", (std::wstring(L".;relative;") + before).c_str());
  Proxy proxy(set);
  ASSERT_TRUE(proxy.Complete()) << "the proxy copy did not load: error " << GetLastError();
  proxy.setServiceFolder(nullptr);
  const int status = proxy.signalQuality(1);
  const std::string reason = proxy.Reason();
  SetEnvironmentVariableW(L"PATH", before);
  SetCurrentDirectoryW(previousFolder);
  EXPECT_NE(0, status) << "a service library was found";
  EXPECT_NE(std::string::npos, reason.find("was not found")) << reason;
  EXPECT_EQ(std::string::npos, reason.find("relative")) << reason;
  EXPECT_EQ(std::string::npos, reason.find("current")) << reason;
  proxy.closeApi();
}

}  // namespace
