// What unloading the bridge does to the trace library it loaded: freed, except on the Windows 95/98/Me
// family (platform id 1), where it stays loaded until the process ends. The registry fixture points
// "InstallPath" at the probe copy of the trace library, which appends "attach" and "detach" to the file
// named by LUMTRACE_PROBE_LOG as the loader notifies it. Each case runs in a process of its own on a
// system of its platform family, selected with --gtest_filter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "program_folder.h"

namespace trace_config {
namespace {

std::string ReadFile(const char* path) {
  std::ifstream file(path);  // text mode: the probe writes text lines
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct UnloadCase {
  DWORD platformId;
  bool freed;
};

void LoadAndUnloadTheBridge(const UnloadCase& c) {
  ASSERT_EQ(c.platformId, PlatformId()) << "the system does not report the platform family of this case";
  const char* log = std::getenv("LUMTRACE_PROBE_LOG");
  ASSERT_NE(nullptr, log) << "LUMTRACE_PROBE_LOG is not set";
  std::remove(log);

  const std::string probe = InProgramFolder("probe\\lumtrace.dll");
  const std::string bridgePath = InProgramFolder("lumapij.dll");
  ASSERT_EQ(nullptr, LoadedModule(probe));
  const HMODULE bridge = LoadLibraryA(bridgePath.c_str());
  ASSERT_NE(nullptr, bridge) << bridgePath;
  ASSERT_NE(nullptr, LoadedModule(probe)) << "the bridge did not load the trace library of the install folder";
  EXPECT_EQ("attach\n", ReadFile(log));

  ASSERT_TRUE(FreeLibrary(bridge));
  // Only a bridge that is really gone has destroyed its trace client.
  ASSERT_EQ(nullptr, LoadedModule(bridgePath)) << "the bridge is still loaded";
  EXPECT_EQ(c.freed ? "attach\ndetach\n" : "attach\n", ReadFile(log));
  EXPECT_EQ(c.freed, LoadedModule(probe) == nullptr);
}

TEST(TraceUnload, OnTheNtFamilyTheTraceLibraryIsFreed) { LoadAndUnloadTheBridge({VER_PLATFORM_WIN32_NT, true}); }

TEST(TraceUnload, OnThe9xFamilyTheTraceLibraryStaysLoaded) {
  LoadAndUnloadTheBridge({VER_PLATFORM_WIN32_WINDOWS, false});
}

}  // namespace
}  // namespace trace_config
