// Reads an event record at the byte offsets the service's records use, little-endian, independently of
// the code that wrote it.
#ifndef TESTS_SIMULATION_RECORD_VIEW_H
#define TESTS_SIMULATION_RECORD_VIEW_H

#include <stdint.h>

#include <string>
#include <vector>

class RecordView {
 public:
  RecordView() = default;
  explicit RecordView(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  RecordView(const void* address, size_t size)
      : bytes_(static_cast<const uint8_t*>(address), static_cast<const uint8_t*>(address) + size) {}

  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  uint32_t Type() const { return U32(0); }
  int32_t Param(int number) const { return static_cast<int32_t>(U32(4 * static_cast<size_t>(number))); }
  int32_t TextLength() const { return static_cast<int32_t>(U32(20)); }

  uint8_t U8(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
  uint16_t U16(size_t offset) const { return static_cast<uint16_t>(U8(offset) | U8(offset + 1) << 8); }
  uint32_t U32(size_t offset) const {
    return static_cast<uint32_t>(U16(offset)) | static_cast<uint32_t>(U16(offset + 2)) << 16;
  }
  // The UTF-16 units from `offset` up to the first zero unit; `terminated` says whether one was found
  // inside the record.
  std::u16string Text(size_t offset, bool* terminated = nullptr) const {
    std::u16string text;
    for (size_t at = offset; at + 1 < bytes_.size(); at += 2) {
      const char16_t unit = U16(at);
      if (unit == 0) {
        if (terminated != nullptr) *terminated = true;
        return text;
      }
      text.push_back(unit);
    }
    if (terminated != nullptr) *terminated = false;
    return text;
  }
  // Dotted-decimal form of the four bytes at `offset`, the lowest offset first.
  std::string Address(size_t offset) const {
    return std::to_string(U8(offset)) + "." + std::to_string(U8(offset + 1)) + "." + std::to_string(U8(offset + 2)) +
           "." + std::to_string(U8(offset + 3));
  }

 private:
  std::vector<uint8_t> bytes_;
};

#endif  // TESTS_SIMULATION_RECORD_VIEW_H
