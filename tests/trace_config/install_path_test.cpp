// Which trace library the bridge loads for an "InstallPath" value. Each case runs in a process of its
// own with the registry fixture of the same name (configured by CMakeLists.txt) and is selected with
// --gtest_filter=InstallPath/InstallPathLoading.*/<name>. Unless a case is about the current directory,
// it runs in a folder that holds no trace library, so a library that loads was found where the bridge
// looked, not where the process happened to be.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "registry_data.h"
#include "traced_bridge_test.h"

namespace trace_config {
namespace {

// Every folder under the program's folder that holds a copy of the trace library or of the bridge.
const char* const kLibraryFolders[] = {"", "probe\\", "nolevel\\", "trace_config\\isolated\\"};

std::string LongFolder(size_t length) { return "C:\\nowhere\\" + std::string(length - 11, 'a'); }

// What the stored value starts with, ahead of the case's value.
enum class Prefix {
  None,
  ProgramFolder,         // the program's folder
  ProgramFolderNoDrive,  // the program's folder without its drive: "\\work\\" for "Z:\\work\\"
};

// The program's folder without the drive that starts it (a folder without a drive stays as it is).
std::string WithoutDrive(const std::string& folder) {
  return folder.size() >= 2 && folder[1] == ':' ? folder.substr(2) : folder;
}

struct InstallPathCase {
  const char* name;
  Presence presence;
  Prefix prefix;
  std::string value;
  const char* bridge;  // the copy of the bridge loaded, under the program's folder
  const char* loaded;  // the folder whose trace library the bridge loads; null: none
  bool traces;         // that library has `tracelevel`, so level 3 writes lines
  bool planted = false;  // the current directory holds a trace library (else it holds none)
};

const std::vector<InstallPathCase>& Cases() {
  static const std::vector<InstallPathCase> cases = {
      {"with_trailing_backslash", Presence::Value, Prefix::ProgramFolder, "probe\\", "lumapij.dll", "probe\\", true},
      {"without_trailing_backslash", Presence::Value, Prefix::ProgramFolder, "probe", "lumapij.dll", "probe\\", true},
      {"with_trailing_slash", Presence::Value, Prefix::ProgramFolder, "probe/", "lumapij.dll", "probe\\", true},
      // No value, or an empty one: the folder of the bridge itself.
      {"absent", Presence::NoValue, Prefix::None, "", "lumapij.dll", "", true},
      {"empty", Presence::Value, Prefix::None, "", "lumapij.dll", "", true},
      // A relative folder is taken from the bridge's folder too, never from the current directory.
      {"relative", Presence::Value, Prefix::None, "probe", "lumapij.dll", "probe\\", true},
      // "Z:probe" names a folder under the current directory of drive Z:, not a folder of its own.
      {"drive_relative", Presence::Value, Prefix::None, "Z:probe", "lumapij.dll", nullptr, false, true},
      // "\\folder" starts at the root of the bridge's drive, though the current directory is on another.
      {"root_relative", Presence::Value, Prefix::ProgramFolderNoDrive, "probe\\", "lumapij.dll", "probe\\", true},
      {"folder_without_library", Presence::Value, Prefix::ProgramFolder, "trace_config\\empty", "lumapij.dll", nullptr, false},
      {"library_without_tracelevel", Presence::Value, Prefix::ProgramFolder, "nolevel\\", "lumapij.dll", "nolevel\\", false},
      // 1023 characters and the terminator fill the room: read and used, and no library is there...
      {"longest_readable", Presence::Value, Prefix::None, LongFolder(1023), "lumapij.dll", nullptr, false},
      // ...one more cannot be read, and the bridge's own folder is used.
      {"too_long_to_read", Presence::Value, Prefix::None, LongFolder(1024), "lumapij.dll", "", true},
      // A bridge with no trace library beside it, run in a current directory that holds one (the probe
      // copy's folder, so that it is not the program's folder either).
      {"not_from_current_directory", Presence::NoValue, Prefix::None, "", "trace_config\\isolated\\lumapij.dll", nullptr,
       false, true},
      // On 64-bit Windows the installer's values are in the registry's 32-bit view: a folder written into
      // the 64-bit view only (the probe copy's) is not seen, and the bridge's own folder is used.
      {"only_in_the_64_bit_view", Presence::NoKey, Prefix::None, "", "lumapij.dll", "", true},
  };
  return cases;
}

class InstallPathLoading : public TracedBridgeTest, public ::testing::WithParamInterface<InstallPathCase> {};

TEST_P(InstallPathLoading, LoadsTheTraceLibraryFromTheInstallFolder) {
  const InstallPathCase& c = GetParam();
  const RegistryData stored = ReadRegistryData("SOFTWARE\\Korvex\\Airvane", "InstallPath");
  ASSERT_EQ(c.presence, stored.presence) << "the registry does not hold the fixture of case " << c.name;
  if (c.presence == Presence::Value) {
    const std::string prefix = c.prefix == Prefix::ProgramFolder          ? ProgramFolder()
                               : c.prefix == Prefix::ProgramFolderNoDrive ? WithoutDrive(ProgramFolder())
                                                                          : std::string();
    ASSERT_EQ(prefix + c.value + '\0', stored.bytes)
        << "the registry does not hold the fixture of case " << c.name;
  }
  for (const char* folder : kLibraryFolders) {
    ASSERT_EQ(nullptr, LoadedModule(InProgramFolder(std::string(folder) + "lumtrace.dll"))) << folder;
  }

  // A case about the current drive has its run name a current directory on another drive.
  if (const char* directory = getenv("LUMAPIJ_TEST_CURRENT_DIRECTORY")) std::filesystem::current_path(directory);
  ASSERT_TRUE(LoadBridge(c.bridge));
  for (const char* folder : kLibraryFolders) {
    const bool expected = c.loaded != nullptr && std::string(folder) == c.loaded;
    EXPECT_EQ(expected, LoadedModule(InProgramFolder(std::string(folder) + "lumtrace.dll")) != nullptr)
        << "trace library in \"" << folder << "\" " << (expected ? "not loaded" : "loaded");
  }
  const TraceLibraryView trace(c.loaded != nullptr ? LoadedModule(InProgramFolder(std::string(c.loaded) + "lumtrace.dll"))
                                                   : nullptr);
  if (c.loaded != nullptr) {
    ASSERT_TRUE(trace.complete());
  }

  // Events are delivered in every case; lines reach the library only when it can tell its level.
  trace.SetLevel(3);
  ASSERT_EQ(0, Open());
  const int inRange = Dispatch(InRangeRecord(11), 3);
  EXPECT_EQ(0, Close());
  EXPECT_EQ(1u, InRangeCalls());
  const std::vector<TraceLine> expected =
      c.traces ? std::vector<TraceLine>{MessageLine(3, inRange)} : std::vector<TraceLine>{};
  EXPECT_EQ(expected, trace.Lines());

  // What the current directory offers: a library that would load, where the case plants one. (Named by
  // its full path: Windows looks for a relative name in the program's folder first.)
  const std::string current = std::filesystem::current_path().string();
  const HMODULE planted = LoadLibraryA((current + "/lumtrace.dll").c_str());
  EXPECT_EQ(c.planted, planted != nullptr) << "the current directory is not the one the case was meant for";
  if (planted != nullptr) FreeLibrary(planted);
}

INSTANTIATE_TEST_SUITE_P(InstallPath, InstallPathLoading, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<InstallPathCase>& info) { return info.param.name; });

}  // namespace
}  // namespace trace_config
