#include "pins.h"

#include <cstring>

namespace fakejvm::detail {

namespace {

// Non-zero bytes after the lent ones, so that code which wrongly expects a terminator after a
// GetStringChars result reads garbage rather than the right text; then zeros, so it stops.
constexpr unsigned char kGuardByte = 0xFE;
constexpr std::size_t kGuardSize = 8;
constexpr std::size_t kTrailingZeros = 4;

}  // namespace

const char* pinKindName(PinKind kind) {
  switch (kind) {
    case PinKind::StringChars: return "GetStringChars";
    case PinKind::StringUtfChars: return "GetStringUTFChars";
    case PinKind::ByteElements: return "GetByteArrayElements";
  }
  return "?";
}

void* lend(State& state, PinKind kind, const ObjPtr& source, const void* data, std::size_t size, int threadNumber) {
  Pin pin;
  pin.kind = kind;
  pin.source = source;
  pin.size = size;
  pin.guardSize = kGuardSize;
  pin.threadNumber = threadNumber;
  pin.buffer.reset(new unsigned char[size + kGuardSize + kTrailingZeros]);
  if (size) std::memcpy(pin.buffer.get(), data, size);
  std::memset(pin.buffer.get() + size, kGuardByte, kGuardSize);
  std::memset(pin.buffer.get() + size + kGuardSize, 0, kTrailingZeros);
  void* ptr = pin.buffer.get();
  state.pins.emplace(ptr, std::move(pin));
  return ptr;
}

bool takeBack(State& state, PinKind kind, const ObjPtr& source, const void* ptr, Pin& out, std::string& problem) {
  const auto it = state.pins.find(ptr);
  if (it == state.pins.end()) {
    problem = std::string("called on something not allocated by ") + pinKindName(kind) + " (or released already)";
    return false;
  }
  out = std::move(it->second);
  state.pins.erase(it);
  if (out.kind != kind) {
    problem = std::string("called on what ") + pinKindName(out.kind) + " gave out";
    return false;
  }
  if (out.source != source) {
    problem = "released with another object than the one it came from";
    return false;
  }
  for (std::size_t i = 0; i < out.guardSize; ++i) {
    if (out.buffer[out.size + i] != kGuardByte) {
      problem = "memory past the end of the buffer was written";
      return false;
    }
  }
  return true;
}

}  // namespace fakejvm::detail
