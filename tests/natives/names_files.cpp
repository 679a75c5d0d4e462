#include "names_files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace natives_test {

namespace {

std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::to_string(random()) + "-" + std::to_string(ticks % 1000000) + "-" + std::to_string(++counter);
}

}  // namespace

TempFolder::TempFolder() {
  path_ = std::filesystem::temp_directory_path() / ("lumapij-names-" + UniqueSuffix());
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::u16string TempFolder::Name(const std::u16string& file) const { return (path_ / file).u16string(); }

std::vector<std::u16string> TempFolder::Entries() const {
  std::vector<std::u16string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().u16string());
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::in | std::ios::binary);
  if (!in.is_open()) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::out | std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string AsTextModeFile(const std::string& text) {
#ifdef _WIN32
  std::string file;
  for (char c : text) {
    if (c == '\n') file += '\r';
    file += c;
  }
  return file;
#else
  return text;
#endif
}

}  // namespace natives_test
