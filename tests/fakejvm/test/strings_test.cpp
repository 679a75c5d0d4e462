// java/lang/String through JNI: UTF-16 and modified UTF-8, and the units JNI lends to native code.
#include <cstring>

#include "fixture.h"

namespace fakejvm::test {
namespace {

using ::testing::HasSubstr;

const std::u16string kTexts[] = {
    u"",
    u"plain ascii",
    std::u16string(u"nul\0inside", 10),
    u"\u00e9t\u00e9 \u20ac",
    u"\U0001F600 outside the BMP",
    u"\xd800 unpaired",
    u"\xffff",
};

class StringsTest : public VmTest {};

TEST_F(StringsTest, NewStringKeepsEveryUnit) {
  for (const std::u16string& text : kTexts) {
    const jstring s = env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    EXPECT_EQ(text, vm.resolve(s).chars());
    EXPECT_EQ(static_cast<jsize>(text.size()), env->GetStringLength(s));
    const jchar* units = env->GetStringChars(s, nullptr);
    EXPECT_EQ(0, std::memcmp(units, text.data(), text.size() * sizeof(jchar)));
    EXPECT_EQ(1u, vm.outstandingPins());
    env->ReleaseStringChars(s, units);
    EXPECT_EQ(0u, vm.outstandingPins());
    std::u16string region(text.size(), u'?');
    env->GetStringRegion(s, 0, static_cast<jsize>(text.size()), reinterpret_cast<jchar*>(&region[0]));
    EXPECT_EQ(text, region);
    env->DeleteLocalRef(s);
  }
}

TEST_F(StringsTest, ModifiedUtf8RoundTrips) {
  for (const std::u16string& text : kTexts) {
    const jstring s = static_cast<jstring>(vm.newLocalRef(vm.newString(text)));
    const char* utf = env->GetStringUTFChars(s, nullptr);
    EXPECT_EQ(static_cast<jsize>(std::strlen(utf)), env->GetStringUTFLength(s));
    const jstring back = env->NewStringUTF(utf);
    EXPECT_EQ(text, vm.resolve(back).chars());
    env->ReleaseStringUTFChars(s, utf);
    env->DeleteLocalRef(back);
    env->DeleteLocalRef(s);
  }
  EXPECT_EQ(0u, vm.outstandingPins());
}

TEST_F(StringsTest, NewStringUtfDecodesModifiedUtf8) {
  const struct {
    const char* bytes;
    std::u16string units;
  } cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xc0\x80", std::u16string(1, u'\0')},
      {"\xc3\xa9", u"\u00e9"},
      {"\xe2\x82\xac", u"\u20ac"},
      {"\xed\xa0\xbd\xed\xb8\x80", u"\U0001F600"},  // each surrogate on its own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.units, vm.resolve(env->NewStringUTF(c.bytes)).chars()) << c.bytes;
  }
  EXPECT_EQ(nullptr, env->NewStringUTF(nullptr));
}

TEST_F(StringsTest, NewStringUtfOfWhatIsNotModifiedUtf8IsAViolation) {
  const char* cases[] = {"\xf0\x9f\x98\x80", "\xff", "\xc3"};
  for (const char* bytes : cases) {
    env->NewStringUTF(bytes);
    EXPECT_THAT(onlyViolation(), HasSubstr("not modified UTF-8"));
  }
}

TEST_F(StringsTest, GetStringCharsPutsNoTerminatorAfterTheUnits) {
  const jstring s = static_cast<jstring>(vm.newLocalRef(vm.newString(u"abc")));
  const jchar* units = env->GetStringChars(s, nullptr);
  EXPECT_NE(0, units[3]);
  env->ReleaseStringChars(s, units);
}

TEST_F(StringsTest, ReleasingWhatWasNotLentIsAViolation) {
  const jstring a = static_cast<jstring>(vm.newLocalRef(vm.newString(u"a")));
  const jstring b = static_cast<jstring>(vm.newLocalRef(vm.newString(u"b")));
  const jchar* units = env->GetStringChars(a, nullptr);
  const char* utf = env->GetStringUTFChars(a, nullptr);
  const jchar local[] = {u'a'};
  env->ReleaseStringChars(a, local);
  EXPECT_THAT(onlyViolation(), HasSubstr("ReleaseStringChars: called on something not allocated by GetStringChars"));
  env->ReleaseStringChars(a, reinterpret_cast<const jchar*>(utf));
  EXPECT_THAT(onlyViolation(), HasSubstr("called on what GetStringUTFChars gave out"));
  env->ReleaseStringChars(b, units);
  EXPECT_THAT(onlyViolation(), HasSubstr("released with another object"));
  env->ReleaseStringChars(a, units);
  EXPECT_THAT(onlyViolation(), HasSubstr("released already"));
  EXPECT_EQ(0u, vm.outstandingPins());
}

TEST_F(StringsTest, WritingIntoLentUnitsIsAViolation) {
  const jstring s = static_cast<jstring>(vm.newLocalRef(vm.newString(u"abc")));
  auto* units = const_cast<jchar*>(env->GetStringChars(s, nullptr));
  units[3] = 0;  // a terminator written past the end
  env->ReleaseStringChars(s, units);
  EXPECT_THAT(onlyViolation(), HasSubstr("past the end"));
  units = const_cast<jchar*>(env->GetStringChars(s, nullptr));
  units[0] = u'x';
  env->ReleaseStringChars(s, units);
  EXPECT_THAT(onlyViolation(), HasSubstr("units were modified"));
  EXPECT_EQ(u"abc", vm.resolve(s).chars());
}

void keepUnitsUntilTheVmEnds() {
  Vm vm;
  vm.env()->GetStringChars(static_cast<jstring>(vm.newLocalRef(vm.newString(u"kept"))), nullptr);
}

TEST(StringPinsTest, UnitsNeverReleasedFailTheTestWhenTheVmEnds) {
  EXPECT_NONFATAL_FAILURE(keepUnitsUntilTheVmEnds(),
                          "GetStringChars: never released (java/lang/String \"kept\", taken on thread main)");
}

TEST_F(StringsTest, ARegionOutsideTheStringRaisesStringIndexOutOfBoundsException) {
  const jstring s = static_cast<jstring>(vm.newLocalRef(vm.newString(u"abc")));
  jchar buf[4] = {};
  const struct {
    jsize start;
    jsize len;
  } cases[] = {{-1, 1}, {0, 4}, {3, 1}, {2, -1}};
  for (const auto& c : cases) {
    env->GetStringRegion(s, c.start, c.len, buf);
    EXPECT_EQ("java/lang/StringIndexOutOfBoundsException", vm.takePendingException().className())
        << c.start << "+" << c.len;
  }
  env->GetStringRegion(s, 3, 0, buf);
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(StringsTest, AStringFunctionGivenNoStringIsAViolation) {
  vm.defineClass("test/NotAString");
  const jobject obj = vm.newLocalRef(vm.newObject("test/NotAString"));
  EXPECT_EQ(0, env->GetStringLength(static_cast<jstring>(obj)));
  EXPECT_THAT(onlyViolation(), HasSubstr("non-string (a test/NotAString)"));
  EXPECT_EQ(nullptr, env->GetStringChars(nullptr, nullptr));
  EXPECT_THAT(onlyViolation(), HasSubstr("non-string (null)"));
}

}  // namespace
}  // namespace fakejvm::test
