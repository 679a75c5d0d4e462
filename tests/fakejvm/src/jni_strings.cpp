// JNI functions about java/lang/String: making strings and lending their units.
#include <cstring>
#include <string>

#include "entry.h"
#include "jni_tables.h"
#include "pins.h"
#include "text.h"

namespace fakejvm::detail {

namespace {

// The string behind a jstring; anything else (null included) is a violation, as in -Xcheck:jni.
bool resolveString(Entry& e, jstring str, ObjPtr& out) {
  if (!e.resolve(str, out)) return false;
  if (!out || out->kind != ObjKind::String) {
    e.violation("JNI string operation received a non-string (" + (out ? "a " + out->cls->name : std::string("null")) + ")");
    return false;
  }
  return true;
}

// False, as a violation, for a string that only reports its length: it has no units to hand out.
bool holdsItsUnits(Entry& e, const ObjPtr& s) {
  if (s->reportedLength < 0) return true;
  e.violation("the units of a string that only reports its length (" + std::to_string(s->reportedLength) +
              ") were asked for");
  return false;
}

jstring JNICALL newString(JNIEnv* env, const jchar* unicode, jsize len) {
  Entry e(env, "NewString", Pending::Forbidden);
  if (!e.ok()) return nullptr;
  if (len < 0 || (!unicode && len > 0)) {
    e.violation(len < 0 ? "negative length" : "null units with a length above 0");
    return nullptr;
  }
  if (e.state().allocationFails(Alloc::String)) {
    e.raise("java/lang/OutOfMemoryError", "Java heap space");
    return nullptr;
  }
  std::u16string units(reinterpret_cast<const char16_t*>(unicode), reinterpret_cast<const char16_t*>(unicode) + len);
  return static_cast<jstring>(e.local(e.state().newString(std::move(units))));
}

jstring JNICALL newStringUTF(JNIEnv* env, const char* utf) {
  Entry e(env, "NewStringUTF", Pending::Forbidden);
  if (!e.ok() || !utf) return nullptr;
  if (e.state().allocationFails(Alloc::String)) {
    e.raise("java/lang/OutOfMemoryError", "Java heap space");
    return nullptr;
  }
  std::u16string units;
  if (!fromModifiedUtf8(utf, units)) e.violation("the text is not modified UTF-8");
  return static_cast<jstring>(e.local(e.state().newString(std::move(units))));
}

jsize JNICALL getStringLength(JNIEnv* env, jstring str) {
  Entry e(env, "GetStringLength", Pending::Forbidden);
  ObjPtr s;
  if (!e.ok() || !resolveString(e, str, s)) return 0;
  return s->reportedLength >= 0 ? s->reportedLength : static_cast<jsize>(s->chars.size());
}

const jchar* JNICALL getStringChars(JNIEnv* env, jstring str, jboolean* isCopy) {
  Entry e(env, "GetStringChars", Pending::Forbidden);
  ObjPtr s;
  if (!e.ok() || !resolveString(e, str, s) || !holdsItsUnits(e, s)) return nullptr;
  if (e.state().allocationFails(Alloc::StringChars)) {
    e.raise("java/lang/OutOfMemoryError", "could not copy the string's units");
    return nullptr;
  }
  if (isCopy) *isCopy = JNI_TRUE;
  // JNI does not promise a terminator after the units, and none follows them here.
  return static_cast<const jchar*>(
      lend(e.state(), PinKind::StringChars, s, s->chars.data(), s->chars.size() * sizeof(jchar), e.thread().number));
}

void JNICALL releaseStringChars(JNIEnv* env, jstring str, const jchar* chars) {
  Entry e(env, "ReleaseStringChars", Pending::Allowed);
  ObjPtr s;
  if (!e.ok() || !resolveString(e, str, s) || !chars) return;
  Pin pin;
  std::string problem;
  if (!takeBack(e.state(), PinKind::StringChars, s, chars, pin, problem)) {
    e.violation(problem);
    return;
  }
  if (std::memcmp(pin.buffer.get(), s->chars.data(), pin.size) != 0) e.violation("the string's units were modified");
}

jsize JNICALL getStringUTFLength(JNIEnv* env, jstring str) {
  Entry e(env, "GetStringUTFLength", Pending::Forbidden);
  ObjPtr s;
  if (!e.ok() || !resolveString(e, str, s) || !holdsItsUnits(e, s)) return 0;
  return static_cast<jsize>(toModifiedUtf8(s->chars).size());
}

const char* JNICALL getStringUTFChars(JNIEnv* env, jstring str, jboolean* isCopy) {
  Entry e(env, "GetStringUTFChars", Pending::Forbidden);
  ObjPtr s;
  if (!e.ok() || !resolveString(e, str, s) || !holdsItsUnits(e, s)) return nullptr;
  if (e.state().allocationFails(Alloc::StringChars)) {
    e.raise("java/lang/OutOfMemoryError", "could not copy the string's text");
    return nullptr;
  }
  if (isCopy) *isCopy = JNI_TRUE;
  const std::string utf = toModifiedUtf8(s->chars);
  return static_cast<const char*>(
      lend(e.state(), PinKind::StringUtfChars, s, utf.c_str(), utf.size() + 1, e.thread().number));
}

void JNICALL releaseStringUTFChars(JNIEnv* env, jstring str, const char* chars) {
  Entry e(env, "ReleaseStringUTFChars", Pending::Allowed);
  ObjPtr s;
  if (!e.ok() || !resolveString(e, str, s) || !chars) return;
  Pin pin;
  std::string problem;
  if (!takeBack(e.state(), PinKind::StringUtfChars, s, chars, pin, problem)) e.violation(problem);
}

// False (with StringIndexOutOfBoundsException pending) when [start, start + len) is outside the string.
bool regionInside(Entry& e, const ObjPtr& s, jsize start, jsize len, const void* buf) {
  if (!holdsItsUnits(e, s)) return false;
  if (start < 0 || len < 0 || static_cast<std::size_t>(start) + static_cast<std::size_t>(len) > s->chars.size()) {
    e.raise("java/lang/StringIndexOutOfBoundsException",
            "region " + std::to_string(start) + "+" + std::to_string(len) + " of a string of length " +
                std::to_string(s->chars.size()));
    return false;
  }
  if (!buf && len > 0) {
    e.violation("null buffer");
    return false;
  }
  return true;
}

void JNICALL getStringRegion(JNIEnv* env, jstring str, jsize start, jsize len, jchar* buf) {
  Entry e(env, "GetStringRegion", Pending::Forbidden);
  ObjPtr s;
  if (!e.ok() || !resolveString(e, str, s) || !regionInside(e, s, start, len, buf)) return;
  if (len > 0) std::memcpy(buf, s->chars.data() + start, static_cast<std::size_t>(len) * sizeof(jchar));
}

void JNICALL getStringUTFRegion(JNIEnv* env, jstring str, jsize start, jsize len, char* buf) {
  Entry e(env, "GetStringUTFRegion", Pending::Forbidden);
  ObjPtr s;
  if (!e.ok() || !resolveString(e, str, s) || !regionInside(e, s, start, len, buf)) return;
  if (!buf) return;
  const std::string utf = toModifiedUtf8(s->chars.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len)));
  std::memcpy(buf, utf.c_str(), utf.size() + 1);
}

}  // namespace

void installStringFunctions(JNINativeInterface_& t) {
  t.NewString = &newString;
  t.NewStringUTF = &newStringUTF;
  t.GetStringLength = &getStringLength;
  t.GetStringChars = &getStringChars;
  t.ReleaseStringChars = &releaseStringChars;
  t.GetStringUTFLength = &getStringUTFLength;
  t.GetStringUTFChars = &getStringUTFChars;
  t.ReleaseStringUTFChars = &releaseStringUTFChars;
  t.GetStringRegion = &getStringRegion;
  t.GetStringUTFRegion = &getStringUTFRegion;
}

}  // namespace fakejvm::detail
