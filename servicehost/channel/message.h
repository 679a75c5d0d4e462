// The values inside a frame's payload: little-endian integers, byte strings and UTF-16 texts with
// explicit lengths. The reader checks every length against what is left and, at the first value that
// does not fit, fails for good: a payload that lies is rejected, never read past.
#ifndef SERVICEHOST_CHANNEL_MESSAGE_H
#define SERVICEHOST_CHANNEL_MESSAGE_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace servicehost {

// A writer's bytes may be a request's texts: its buffer is wiped when it grows and when the writer goes.
class MessageWriter {
 public:
  MessageWriter() = default;
  MessageWriter(const MessageWriter&) = delete;
  MessageWriter& operator=(const MessageWriter&) = delete;
  MessageWriter(MessageWriter&&) = default;
  MessageWriter& operator=(MessageWriter&&) = delete;
  ~MessageWriter();

  void U8(uint8_t v) {
    Room(1);
    bytes_.push_back(v);
  }
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v);
  // u32 length, then the bytes.
  void Bytes(const void* data, size_t length);
  void Text(const std::string& text) { Bytes(text.data(), text.size()); }
  // i32 count of units (-1 for a null text), then the units.
  void Units(const uint16_t* units, int32_t count);
  // Bytes without a length (the rest of a payload).
  void Raw(const void* data, size_t length);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  // Makes room for `more` bytes, wiping the old block when it has to move.
  void Room(size_t more);

  std::vector<uint8_t> bytes_;
};

class MessageReader {
 public:
  MessageReader(const uint8_t* data, size_t length) : data_(data), length_(length) {}
  explicit MessageReader(const std::vector<uint8_t>& bytes) : MessageReader(bytes.data(), bytes.size()) {}

  uint8_t U8();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64();
  // A byte string of at most `limit` bytes.
  bool Bytes(std::vector<uint8_t>* out, size_t limit);
  bool Text(std::string* out, size_t limit);
  // A text of at most `limit` units; `*isNull` for the count -1.
  bool Units(std::vector<uint16_t>* out, bool* isNull, size_t limit);
  // `count` units without a length of their own.
  bool FixedUnits(uint16_t* out, size_t count);
  // Everything left.
  const uint8_t* Rest(size_t* length);

  bool ok() const { return ok_; }
  // True when every byte was read and nothing failed.
  bool Done() const { return ok_ && position_ == length_; }

 private:
  bool Take(size_t count, const uint8_t** at);

  const uint8_t* data_;
  size_t length_;
  size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace servicehost

#endif  // SERVICEHOST_CHANNEL_MESSAGE_H
