// Folders and files for the tests of the names natives, named by their full Unicode names on both
// targets (std::filesystem: UTF-8 on POSIX hosts, the wide API on Windows).
#ifndef LUMAPIJ_TESTS_NATIVES_NAMES_FILES_H
#define LUMAPIJ_TESTS_NATIVES_NAMES_FILES_H

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace natives_test {

// A fresh, empty folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The full name of `file` inside the folder, as a Java string would carry it.
  std::u16string Name(const std::u16string& file) const;
  // The names of the entries in the folder, sorted.
  std::vector<std::u16string> Entries() const;

 private:
  std::filesystem::path path_;
};

// The bytes of a file, or nothing when it does not exist.
std::optional<std::string> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// `text` as a file written in text mode holds it: with CR LF for each LF on Windows, unchanged elsewhere.
std::string AsTextModeFile(const std::string& text);

}  // namespace natives_test

#endif  // LUMAPIJ_TESTS_NATIVES_NAMES_FILES_H
