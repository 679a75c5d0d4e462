// Java strings as the zero-terminated UTF-16 texts that the service library takes.
#ifndef LUMAPIJ_JAVA_STRING_H
#define LUMAPIJ_JAVA_STRING_H

#include <jni.h>
#include <windows.h>

#include <stddef.h>

// A wide text owned by one native call. Its buffer is wiped before it is released, since texts such as
// passwords must not linger in freed memory.
class WideText {
 public:
  WideText() = default;
  ~WideText();
  WideText(WideText&& other) noexcept;
  WideText& operator=(WideText&& other) noexcept;
  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;

  // False when the string could not be copied; a Java exception is then pending.
  bool ok() const { return ok_; }
  // The text, or null for an empty string in the null-if-empty form.
  const WCHAR* get() const { return units_; }
  size_t length() const { return length_; }

 private:
  friend WideText JavaStringToWide(JNIEnv*, jstring, bool);
  WCHAR* units_ = nullptr;
  size_t capacity_ = 0;  // units allocated
  size_t length_ = 0;    // units before the terminator
  bool ok_ = false;
};

// Copies the string's UTF-16 units, exactly as the virtual machine holds them, up to the first zero unit,
// and a terminator. With `nullIfEmpty` a string of length 0 gives a null text and no buffer. `string`
// must not be null.
WideText JavaStringToWide(JNIEnv* env, jstring string, bool nullIfEmpty);

#endif  // LUMAPIJ_JAVA_STRING_H
