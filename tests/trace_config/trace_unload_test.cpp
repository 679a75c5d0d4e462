// What becomes of the trace library that the bridge loads. Loading the bridge loads nothing: JNI_OnLoad
// does, once per load of the bridge. JNI_OnUnload frees it, except on the Windows 95/98/Me family
// (platform id 1), where it stays loaded until the process ends; the bridge's own unload (its detach,
// with the static destructors that also run at process exit) frees nothing. The registry fixture points
// "InstallPath" at the probe copy of the trace library, which appends "attach" and "detach" to the file
// named by LUMTRACE_PROBE_LOG as the loader notifies it. Each case is a sequence of the calls a JVM makes,
// with what the probe has seen after each; it runs in a process of its own on a system of its platform
// family, selected with --gtest_filter=Sequences/TraceUnload.*/<name>.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bridge_library.h"
#include "fakejvm/fakejvm.h"
#include "program_folder.h"

namespace trace_config {
namespace {

std::string ReadFile(const char* path) {
  std::ifstream file(path);  // text mode: the probe writes text lines
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

enum class Call {
  LoadLibrary,   // the JVM's System.load: LoadLibraryA of the bridge
  JniOnLoad,     // what the JVM calls right after
  JniOnUnload,   // what the JVM calls before it unloads the bridge
  FreeLibrary,   // the bridge unloaded; the case checks that it is gone
};

const char* Name(Call call) {
  switch (call) {
    case Call::LoadLibrary: return "LoadLibrary";
    case Call::JniOnLoad: return "JNI_OnLoad";
    case Call::JniOnUnload: return "JNI_OnUnload";
    case Call::FreeLibrary: return "FreeLibrary";
  }
  return "?";
}

struct Step {
  Call call;
  const char* log;   // the probe's log after the call
  bool probeLoaded;  // whether the probe is loaded after the call
};

struct UnloadCase {
  const char* name;
  DWORD platformId;
  std::vector<Step> steps;
};

const DWORD kNt = VER_PLATFORM_WIN32_NT;
const DWORD k9x = VER_PLATFORM_WIN32_WINDOWS;

const std::vector<UnloadCase>& Cases() {
  static const std::vector<UnloadCase> cases = {
      {"nt_freed_by_jni_onunload", kNt,
       {{Call::LoadLibrary, "", false},
        {Call::JniOnLoad, "attach\n", true},
        {Call::JniOnLoad, "attach\n", true},  // the same load: nothing more
        {Call::JniOnUnload, "attach\ndetach\n", false},
        {Call::FreeLibrary, "attach\ndetach\n", false}}},
      {"9x_kept_by_jni_onunload", k9x,
       {{Call::LoadLibrary, "", false},
        {Call::JniOnLoad, "attach\n", true},
        {Call::JniOnUnload, "attach\n", true},
        {Call::FreeLibrary, "attach\n", true}}},
      // A JVM exits without JNI_OnUnload; the bridge's detach must not free the library either.
      {"nt_kept_by_detach", kNt,
       {{Call::LoadLibrary, "", false},
        {Call::JniOnLoad, "attach\n", true},
        {Call::FreeLibrary, "attach\n", true}}},
      // JNI_OnUnload while the bridge stays loaded (another reference holds it): the next JNI_OnLoad is a
      // new load. And a bridge really unloaded and loaded again starts over, loading nothing by itself.
      {"nt_loaded_again", kNt,
       {{Call::LoadLibrary, "", false},
        {Call::JniOnLoad, "attach\n", true},
        {Call::JniOnUnload, "attach\ndetach\n", false},
        {Call::JniOnLoad, "attach\ndetach\nattach\n", true},
        {Call::JniOnUnload, "attach\ndetach\nattach\ndetach\n", false},
        {Call::FreeLibrary, "attach\ndetach\nattach\ndetach\n", false},
        {Call::LoadLibrary, "attach\ndetach\nattach\ndetach\n", false},
        {Call::JniOnLoad, "attach\ndetach\nattach\ndetach\nattach\n", true},
        {Call::JniOnUnload, "attach\ndetach\nattach\ndetach\nattach\ndetach\n", false},
        {Call::FreeLibrary, "attach\ndetach\nattach\ndetach\nattach\ndetach\n", false}}},
  };
  return cases;
}

class TraceUnload : public ::testing::TestWithParam<UnloadCase> {
 protected:
  fakejvm::Vm vm;
};

TEST_P(TraceUnload, TheTraceLibraryLivesFromJniOnLoadToJniOnUnload) {
  const UnloadCase& c = GetParam();
  ASSERT_EQ(c.platformId, PlatformId()) << "the system does not report the platform family of this case";
  const char* log = std::getenv("LUMTRACE_PROBE_LOG");
  ASSERT_NE(nullptr, log) << "LUMTRACE_PROBE_LOG is not set";
  std::remove(log);

  const std::string probe = InProgramFolder("probe\\lumtrace.dll");
  const std::string bridgePath = InProgramFolder("lumapij.dll");
  ASSERT_EQ(nullptr, LoadedModule(probe));
  ASSERT_EQ(nullptr, LoadedModule(bridgePath));
  BridgeLibrary bridge;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    SCOPED_TRACE(::testing::Message() << "step " << i << ": " << Name(step.call));
    switch (step.call) {
      case Call::LoadLibrary:
        ASSERT_TRUE(bridge.Load(bridgePath));
        break;
      case Call::JniOnLoad:
        ASSERT_LE(JNI_VERSION_1_2, bridge.OnLoad(vm.javaVm()));
        break;
      case Call::JniOnUnload:
        bridge.OnUnload(vm.javaVm());
        break;
      case Call::FreeLibrary:
        ASSERT_TRUE(bridge.Free());
        // Only a bridge that is really gone has run its detach and its static destructors.
        ASSERT_EQ(nullptr, LoadedModule(bridgePath)) << "the bridge is still loaded";
        break;
    }
    EXPECT_EQ(step.log, ReadFile(log));
    EXPECT_EQ(step.probeLoaded, LoadedModule(probe) != nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, TraceUnload, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<UnloadCase>& info) { return info.param.name; });

}  // namespace
}  // namespace trace_config
