// When the bridge reads the registry and loads the trace library: never while it is being loaded (under
// the loader lock), but in JNI_OnLoad, or at the first event when nothing called JNI_OnLoad, and then
// once. Each case starts with a registry that leads nowhere ("InstallPath" a folder without a trace
// library, "Components" without this component), changes it after loading the bridge, and shows that
// what the bridge uses is what the registry held when it made its client. The probe copy of the trace
// library appends "attach" and "detach" to the file named by LUMTRACE_PROBE_LOG. Each case runs in a
// process of its own, selected with --gtest_filter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_folder.h"
#include "registry_writer.h"
#include "traced_bridge_test.h"

namespace trace_config {
namespace {

const char kProductKey[] = "SOFTWARE\\Korvex\\Airvane";
const char kTraceKey[] = "SOFTWARE\\Korvex\\Airvane\\Trace";
// Every folder under the program's folder that holds a copy of the trace library.
const char* const kLibraryFolders[] = {"", "probe\\", "nolevel\\"};

std::string ReadFile(const char* path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class TraceLoad : public TracedBridgeTest {
 protected:
  void SetUp() override {
    TracedBridgeTest::SetUp();
    log_ = std::getenv("LUMTRACE_PROBE_LOG");
    ASSERT_NE(nullptr, log_) << "LUMTRACE_PROBE_LOG is not set";
    std::remove(log_);
    for (const char* folder : kLibraryFolders) ASSERT_EQ(nullptr, TraceLibrary(folder)) << folder;
    ASSERT_TRUE(registry.SetText(kProductKey, "InstallPath", InProgramFolder("trace_config\\empty")));
    ASSERT_TRUE(registry.SetText(kTraceKey, "Components", "OTHER"));
  }

  // What an installer might set once the bridge is loaded: the probe's folder, this component allowed.
  ::testing::AssertionResult LeadToTheProbe() {
    const ::testing::AssertionResult folder = registry.SetText(kProductKey, "InstallPath", InProgramFolder("probe\\"));
    return folder ? registry.SetText(kTraceKey, "Components", "lumapij") : folder;
  }

  static HMODULE TraceLibrary(const std::string& folder) {
    return LoadedModule(InProgramFolder(folder + "lumtrace.dll"));
  }

  // Which folders' trace libraries are loaded, as "folder;" each ("" for the program's folder).
  static std::string LoadedFolders() {
    std::string folders;
    for (const char* folder : kLibraryFolders) {
      if (TraceLibrary(folder) != nullptr) folders += std::string(folder) + ";";
    }
    return folders;
  }

  std::string ProbeLog() const { return ReadFile(log_); }

  // The log once it reads `expected`, or as it is after a generous while: the closed session's event
  // thread holds the trace client until it has ended, so JNI_OnUnload may leave the freeing to it.
  std::string ProbeLogOnce(const std::string& expected) const {
    for (int waited = 0; waited < kGenerousMs && ProbeLog() != expected; waited += 5) Sleep(5);
    return ProbeLog();
  }

  RegistryWriter registry;

 private:
  const char* log_ = nullptr;
};

TEST_F(TraceLoad, JniOnLoadReadsTheRegistryAndLoadsTheTraceLibraryOnce) {
  ASSERT_TRUE(LoadBridge("lumapij.dll", OnLoadCall::Skip));
  EXPECT_EQ("", LoadedFolders()) << "loading the bridge loaded a trace library";
  EXPECT_EQ("", ProbeLog());

  ASSERT_TRUE(LeadToTheProbe());
  ASSERT_LE(JNI_VERSION_1_2, OnLoad());
  EXPECT_EQ("probe\\;", LoadedFolders()) << "JNI_OnLoad did not follow the registry as it is now";
  EXPECT_EQ("attach\n", ProbeLog());
  const TraceLibraryView trace(TraceLibrary("probe\\"));
  ASSERT_TRUE(trace.complete());
  trace.SetLevel(3);
  ASSERT_EQ(0, Open());
  const int first = Dispatch(InRangeRecord(1), 1);
  EXPECT_EQ(std::vector<TraceLine>{MessageLine(1, first)}, trace.Lines())
      << "\"Components\" was not read at JNI_OnLoad";

  // A registry that now leads elsewhere and leaves this component out changes nothing: neither a
  // second JNI_OnLoad nor the events read it again.
  ASSERT_TRUE(registry.SetText(kProductKey, "InstallPath", ProgramFolder()));
  ASSERT_TRUE(registry.SetText(kTraceKey, "Components", "OTHER"));
  ASSERT_LE(JNI_VERSION_1_2, OnLoad());
  trace.Clear();
  const int second = Dispatch(InRangeRecord(2), 2);
  EXPECT_EQ(std::vector<TraceLine>{MessageLine(2, second)}, trace.Lines());
  EXPECT_EQ("probe\\;", LoadedFolders());
  EXPECT_EQ("attach\n", ProbeLog());
  EXPECT_EQ(0, Close());
  EXPECT_EQ(2u, InRangeCalls());

  // One client held the library's one reference: after JNI_OnUnload (and the end of the closed
  // session's thread) it is loaded no more.
  OnUnload();
  EXPECT_EQ("attach\ndetach\n", ProbeLogOnce("attach\ndetach\n"));
  EXPECT_EQ("", LoadedFolders());
}

TEST_F(TraceLoad, WithoutJniOnLoadTheFirstEventMakesTheClient) {
  ASSERT_TRUE(LoadBridge("lumapij.dll", OnLoadCall::Skip));
  EXPECT_EQ("", LoadedFolders());
  ASSERT_TRUE(LeadToTheProbe());

  ASSERT_EQ(0, Open());
  Dispatch(InRangeRecord(1), 1);
  EXPECT_EQ("probe\\;", LoadedFolders()) << "the first event did not follow the registry as it is now";
  EXPECT_EQ("attach\n", ProbeLog());
  // The library starts at a level that writes nothing; from now on each event is traced.
  const TraceLibraryView trace(TraceLibrary("probe\\"));
  ASSERT_TRUE(trace.complete());
  trace.SetLevel(3);
  const int second = Dispatch(InRangeRecord(2), 2);
  const int third = Dispatch(InRangeRecord(3), 3);
  EXPECT_EQ((std::vector<TraceLine>{MessageLine(2, second), MessageLine(3, third)}), trace.Lines())
      << "\"Components\" was not read at the first event";
  EXPECT_EQ("attach\n", ProbeLog()) << "a later event loaded the library again";
  EXPECT_EQ(0, Close());
  EXPECT_EQ(3u, InRangeCalls());

  OnUnload();
  EXPECT_EQ("attach\ndetach\n", ProbeLogOnce("attach\ndetach\n"));
  EXPECT_EQ("", LoadedFolders());
}

}  // namespace
}  // namespace trace_config
