#include "java_string.h"

#include <utility>

#include "binding/jni_helpers.h"
#include "native_buffer.h"

namespace {

void Wipe(WCHAR* units, size_t count) {
  // Through a volatile pointer, so that the stores are not dropped as dead before the release.
  volatile WCHAR* p = units;
  for (size_t i = 0; i < count; ++i) p[i] = 0;
}

}  // namespace

WideText::~WideText() {
  if (units_ != nullptr) {
    Wipe(units_, capacity_);
    delete[] units_;
  }
}

WideText::WideText(WideText&& other) noexcept
    : units_(std::exchange(other.units_, nullptr)),
      capacity_(other.capacity_),
      length_(other.length_),
      ok_(other.ok_) {}

WideText& WideText::operator=(WideText&& other) noexcept {
  if (this != &other) {
    WideText old(std::move(*this));
    units_ = std::exchange(other.units_, nullptr);
    capacity_ = other.capacity_;
    length_ = other.length_;
    ok_ = other.ok_;
  }
  return *this;
}

WideText JavaStringToWide(JNIEnv* env, jstring string, bool nullIfEmpty) {
  WideText text;
  const jsize length = env->GetStringLength(string);
  if (env->ExceptionCheck()) return text;
  const size_t n = static_cast<size_t>(length);
  if (n == 0 && nullIfEmpty) {
    text.ok_ = true;
    return text;
  }
  // Room for twice the text, as the service library has always been given; only n + 1 units are used.
  // A length whose buffer would pass the largest is refused before 2n + 2 is formed: in 32 bits it wraps.
  if (n > (kLargestBufferUnits - 2) / 2) {
    ThrowOutOfMemory(env, "a string too long to copy for the service library");
    return text;
  }
  const size_t capacity = 2 * n + 2;
  WCHAR* const units = NewUnits(env, capacity, "no room to copy a string for the service library").release();
  if (units == nullptr) return text;
  text.units_ = units;
  text.capacity_ = capacity;
  for (size_t i = 0; i <= n; ++i) units[i] = 0;

  ScopedStringChars chars(env, string);
  if (chars.get() == nullptr) return text;  // OutOfMemoryError pending
  size_t copied = 0;
  while (copied < n && chars.get()[copied] != 0) {
    units[copied] = static_cast<WCHAR>(chars.get()[copied]);
    ++copied;
  }
  text.length_ = copied;
  text.ok_ = true;
  return text;
}
