// Loading libraries by their Windows names, finding their exports, and naming their files. The probe
// library is emuprobe.dll on Windows and libemuprobe.so on the host, next to the test program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support.h"

namespace win32emu_test {
namespace {

std::string ProgramPath() {
  char path[1024];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  EXPECT_GT(length, 0u);
  EXPECT_LT(length, sizeof path);
  return std::string(path, length);
}

// The folder part of a path, with either kind of separator.
std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }
std::string FileOf(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

std::string WithBackslashes(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// Loads the probe library by a given name and frees it again.
class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::string& name) : module_(LoadLibraryA(name.c_str())), error_(GetLastError()) {}
  ~LoadedLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  HMODULE get() const { return module_; }
  DWORD error() const { return error_; }

  template <typename T>
  T Export(const char* name) const {
    return ExportAs<T>(GetProcAddress(module_, name));
  }

 private:
  HMODULE module_;
  DWORD error_;
};

TEST(ModuleTest, ALibraryLoadsByItsWindowsNameInEveryForm) {
  const std::string folder = FolderOf(ProgramPath());
  LoadedLibrary reference("emuprobe.dll");
  ASSERT_NE(reference.get(), nullptr) << reference.error();
  for (const std::string& name : {std::string("emuprobe.DLL"), std::string("emuprobe"),
                                  WithBackslashes(folder) + "\\emuprobe.Dll", folder + "/emuprobe.dll"}) {
    SCOPED_TRACE(name);
    LoadedLibrary library(name);
    EXPECT_EQ(library.get(), reference.get());
  }
}

// A bare name finds the loaded module of that name, wherever it was loaded from, before the file of that
// name beside the program.
TEST(ModuleTest, ABareNameFindsTheModuleOfThatNameAlreadyLoaded) {
  const std::string elsewhere = FolderOf(ProgramPath()) + "/elsewhere/emuprobe.dll";
  LoadedLibrary first(elsewhere);
  ASSERT_NE(first.get(), nullptr) << first.error();
  char path[1024];
  const DWORD length = GetModuleFileNameA(first.get(), path, sizeof path);
  ASSERT_GT(length, 0u);
  EXPECT_NE(std::string(path, length).find("elsewhere"), std::string::npos) << path;
  LoadedLibrary byName("emuprobe.dll");
  EXPECT_EQ(byName.get(), first.get());
}

TEST(ModuleTest, AMissingLibraryIsNotFound) {
  LoadedLibrary missing("win32emu_no_such_library.dll");
  EXPECT_EQ(missing.get(), nullptr);
  EXPECT_EQ(missing.error(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(ModuleTest, ExportsAreFoundByNameAndADataExportYieldsItsAddress) {
  LoadedLibrary probe("emuprobe.dll");
  ASSERT_NE(probe.get(), nullptr) << probe.error();
  auto readCounter = probe.Export<int (*)()>("emuprobe_read_counter");
  auto* counter = probe.Export<int*>("emuprobe_counter");
  ASSERT_NE(readCounter, nullptr);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(*counter, 5);
  *counter = 17;
  EXPECT_EQ(readCounter(), 17) << "the address is the library's own variable";
  *counter = 5;

  // lstrlenA is imported by the library, not exported by it.
  for (const char* name : {"emuprobe_no_such_export", "lstrlenA"}) {
    SCOPED_TRACE(name);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(probe.get(), name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
}

TEST(ModuleTest, AnAddressNamesTheModuleThatHoldsIt) {
  LoadedLibrary probe("emuprobe.dll");
  ASSERT_NE(probe.get(), nullptr) << probe.error();
  const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  HMODULE found = nullptr;
  ASSERT_TRUE(GetModuleHandleExA(flags, probe.Export<LPCSTR>("emuprobe_read_counter"), &found));
  EXPECT_EQ(found, probe.get());
  ASSERT_TRUE(GetModuleHandleExA(flags, probe.Export<LPCSTR>("emuprobe_counter"), &found));
  EXPECT_EQ(found, probe.get());

  HMODULE program = nullptr;
  ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, nullptr, &program));
  ASSERT_TRUE(GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(&ProgramPath), &found));
  EXPECT_EQ(found, program);

  SetLastError(0);
  found = reinterpret_cast<HMODULE>(1);
  EXPECT_FALSE(GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(16), &found));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(ModuleTest, ModuleFileNamesAreTheFilesLoaded) {
  const std::string program = ProgramPath();
  FILE* programFile = std::fopen(program.c_str(), "rb");
  EXPECT_NE(programFile, nullptr) << program;
  if (programFile != nullptr) std::fclose(programFile);

  LoadedLibrary probe("emuprobe.dll");
  ASSERT_NE(probe.get(), nullptr) << probe.error();
  char path[1024];
  const DWORD length = GetModuleFileNameA(probe.get(), path, sizeof path);
  ASSERT_GT(length, 0u);
  const std::string library(path, length);
  EXPECT_EQ(FolderOf(library), FolderOf(program));
  EXPECT_NE(FileOf(library).find("emuprobe"), std::string::npos) << library;

  // Too small a buffer: the result is its size, and the error says so.
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameA(probe.get(), path, 5), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(ModuleTest, BadModuleHandlesAreRefused) {
  char path[64];
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1230000), path, sizeof path), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  SetLastError(0);
  EXPECT_FALSE(FreeLibrary(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace win32emu_test
