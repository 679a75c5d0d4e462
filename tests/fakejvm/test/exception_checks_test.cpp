// What -Xcheck:jni flags: calls with an exception pending, calls without the exception check that a
// call of Java code requires, and more live local references than a frame planned for.
#include "fixture.h"

namespace fakejvm::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ExceptionChecksTest : public VmTest {
 protected:
  void SetUp() override {
    vm.defineClass("test/Target").method("run", "()V").method("count", "()I");
    cls = env->FindClass("test/Target");
    obj = vm.newLocalRef(vm.newObject("test/Target"));
    run = env->GetMethodID(cls, "run", "()V");
    ctor = env->GetMethodID(cls, "<init>", "()V");
    str = env->NewStringUTF("abc");
    global = env->NewGlobalRef(obj);
  }
  void TearDown() override {
    env->ExceptionClear();
    env->DeleteGlobalRef(global);
    VmTest::TearDown();
  }

  void throwPending() { env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "pending"); }

  jclass cls = nullptr;
  jobject obj = nullptr;
  jmethodID run = nullptr;
  jmethodID ctor = nullptr;
  jstring str = nullptr;
  jobject global = nullptr;
};

TEST_F(ExceptionChecksTest, MostCallsWithAnExceptionPendingAreViolations) {
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"FindClass", [&] { env->FindClass("java/lang/String"); }},
      {"GetObjectClass", [&] { env->GetObjectClass(obj); }},
      {"GetMethodID", [&] { env->GetMethodID(cls, "run", "()V"); }},
      {"CallVoidMethodV", [&] { env->CallVoidMethod(obj, run); }},
      {"CallVoidMethodA", [&] { env->CallVoidMethodA(obj, run, nullptr); }},
      {"NewObjectV", [&] { env->NewObject(cls, ctor); }},
      {"NewStringUTF", [&] { env->NewStringUTF("x"); }},
      {"GetStringLength", [&] { env->GetStringLength(str); }},
      {"NewGlobalRef", [&] { env->DeleteGlobalRef(env->NewGlobalRef(obj)); }},
      {"NewByteArray", [&] { env->NewByteArray(1); }},
      {"GetJavaVM", [&] { JavaVM* jvm = nullptr; env->GetJavaVM(&jvm); }},
  };
  for (const auto& [name, call] : calls) {
    throwPending();
    call();
    const std::vector<std::string> v = vm.takeViolations();
    EXPECT_FALSE(v.empty()) << name;
    for (const std::string& text : v) {
      EXPECT_THAT(text, HasSubstr("JNI call made with exception pending (java/lang/IllegalStateException: pending)"))
          << name;
    }
    EXPECT_THAT(v.empty() ? std::string() : v.back(), HasSubstr(name));
    env->ExceptionClear();
  }
  // No Java code runs while an exception is pending.
  EXPECT_TRUE(vm.callsTo("run").empty());
}

TEST_F(ExceptionChecksTest, ExceptionReleaseDeleteAndFrameFunctionsAreAllowedWithAnExceptionPending) {
  const jbyteArray bytes = env->NewByteArray(2);
  const jchar* chars = env->GetStringChars(str, nullptr);
  const char* utf = env->GetStringUTFChars(str, nullptr);
  jbyte* elements = env->GetByteArrayElements(bytes, nullptr);
  const jobject extraGlobal = env->NewGlobalRef(obj);
  const jobject extraLocal = env->NewLocalRef(obj);
  throwPending();
  EXPECT_TRUE(env->ExceptionCheck());
  env->DeleteLocalRef(env->ExceptionOccurred());
  env->ReleaseStringChars(str, chars);
  env->ReleaseStringUTFChars(str, utf);
  env->ReleaseByteArrayElements(bytes, elements, JNI_ABORT);
  EXPECT_EQ(JNI_OK, env->PushLocalFrame(4));
  env->PopLocalFrame(nullptr);
  EXPECT_TRUE(env->IsSameObject(obj, global));
  env->DeleteGlobalRef(extraGlobal);
  env->DeleteLocalRef(extraLocal);
  env->DeleteLocalRef(bytes);
  env->ExceptionDescribe();
  EXPECT_THAT(vm.takeViolations(), IsEmpty());
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(ExceptionChecksTest, AJniCallAfterACallOfJavaCodeNeedsAnExceptionCheckFirst) {
  struct Form {
    const char* name;
    std::function<void()> call;
  } forms[] = {
      {"CallVoidMethod", [&] { env->functions->CallVoidMethod(env, obj, run); }},
      {"CallVoidMethodV", [&] { env->CallVoidMethod(obj, run); }},
      {"CallVoidMethodA", [&] { env->CallVoidMethodA(obj, run, nullptr); }},
      {"CallIntMethodV", [&] { env->CallIntMethod(obj, env->GetMethodID(cls, "count", "()I")); }},
  };
  for (const Form& f : forms) {
    f.call();
    env->GetStringLength(str);
    EXPECT_THAT(onlyViolation(),
                HasSubstr("GetStringLength: JNI call made without checking exceptions when required to from " +
                          std::string(f.name)));
    env->GetStringLength(str);  // complained about once
    EXPECT_THAT(vm.takeViolations(), IsEmpty());
  }
}

TEST_F(ExceptionChecksTest, AnyOfTheExceptionFunctionsCountsAsTheCheck) {
  const std::pair<const char*, std::function<void()>> checks[] = {
      {"ExceptionCheck", [&] { env->ExceptionCheck(); }},
      {"ExceptionOccurred", [&] { env->ExceptionOccurred(); }},
      {"ExceptionClear", [&] { env->ExceptionClear(); }},
  };
  for (const auto& [name, check] : checks) {
    env->CallVoidMethod(obj, run);
    check();
    env->GetStringLength(str);
    EXPECT_THAT(vm.takeViolations(), IsEmpty()) << name;
  }
  // Release and delete functions neither need the check nor make it.
  const jobject extra = env->NewLocalRef(obj);
  env->CallVoidMethod(obj, run);
  env->DeleteLocalRef(extra);
  env->GetStringLength(str);
  EXPECT_THAT(onlyViolation(), HasSubstr("without checking exceptions"));
}

TEST_F(ExceptionChecksTest, MoreLocalReferencesThanAFramePlannedForAreAViolationOnce) {
  // The base frame has room for 32.
  const std::size_t made = vm.liveLocalRefs();
  std::vector<jobject> refs;
  for (std::size_t i = made; i < 32; ++i) refs.push_back(env->NewLocalRef(obj));
  EXPECT_THAT(vm.takeViolations(), IsEmpty());
  refs.push_back(env->NewLocalRef(obj));
  EXPECT_THAT(onlyViolation(), HasSubstr("NewLocalRef: JNI local refs: 33, exceeds capacity: 32"));
  refs.push_back(env->NewLocalRef(obj));  // the plan grew by another 32
  EXPECT_THAT(vm.takeViolations(), IsEmpty());
  for (jobject r : refs) env->DeleteLocalRef(r);
}

TEST_F(ExceptionChecksTest, EnsureLocalCapacityAndPushLocalFramePlanForMore) {
  const std::size_t made = vm.liveLocalRefs();
  ASSERT_EQ(JNI_OK, env->EnsureLocalCapacity(40));
  const std::size_t planned = 40 + made + 32;
  for (std::size_t i = made; i < planned; ++i) env->NewLocalRef(obj);
  EXPECT_THAT(vm.takeViolations(), IsEmpty());
  env->NewLocalRef(obj);
  EXPECT_THAT(onlyViolation(), HasSubstr("exceeds capacity: " + std::to_string(planned)));

  ASSERT_EQ(JNI_OK, env->PushLocalFrame(10));
  for (int i = 0; i < 42; ++i) env->NewLocalRef(obj);
  EXPECT_THAT(vm.takeViolations(), IsEmpty());
  env->NewLocalRef(obj);
  EXPECT_THAT(onlyViolation(), HasSubstr("JNI local refs: 43, exceeds capacity: 42"));
  env->PopLocalFrame(nullptr);
}

// A native that does everything right: no violation, and nothing live once it has returned.
jint wellBehavedNative(JNIEnv* env, jobject self, jstring text) {
  const jclass cls = env->GetObjectClass(self);
  const jmethodID count = env->GetMethodID(cls, "count", "()I");
  if (!count) return -1;
  const jint n = env->CallIntMethod(self, count);
  if (env->ExceptionCheck()) return -1;
  const jsize len = env->GetStringLength(text);
  const jchar* units = env->GetStringChars(text, nullptr);
  std::u16string copy(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(len));
  env->ReleaseStringChars(text, units);
  if (env->PushLocalFrame(4) != JNI_OK) return -1;
  const jstring again = env->NewString(reinterpret_cast<const jchar*>(copy.data()), len);
  const jobjectArray arr = env->NewObjectArray(1, env->FindClass("java/lang/String"), again);
  const jobject kept = env->PopLocalFrame(arr);
  const jobject global = env->NewGlobalRef(kept);
  env->DeleteGlobalRef(global);
  env->DeleteLocalRef(kept);
  env->DeleteLocalRef(cls);
  return n + len;
}

TEST_F(ExceptionChecksTest, CorrectUseRecordsNothingAndLeavesNothingLive) {
  vm.defineClass("test/Counted").method("count", "()I", [](Env&, Object&, const Args&) { return 10; });
  const Object counted = vm.newObject("test/Counted");
  env->DeleteGlobalRef(global);
  global = nullptr;
  const std::size_t localsBefore = vm.liveLocalRefs();
  jint result = 0;
  {
    NativeCall call(vm);
    result = wellBehavedNative(call.env(), call.ref(counted), call.string(u"four"));
  }
  EXPECT_EQ(14, result);
  EXPECT_TRUE(NoViolations(vm));
  EXPECT_TRUE(NoPendingExceptions(vm));
  EXPECT_EQ(0u, vm.liveGlobalRefs());
  EXPECT_EQ(0u, vm.outstandingPins());
  EXPECT_EQ(localsBefore, vm.liveLocalRefs());
}

TEST_F(ExceptionChecksTest, TheAssertionsFailOnWhatTheyLookFor) {
  EXPECT_TRUE(NoViolations(vm));
  env->GetStringLength(static_cast<jstring>(obj));
  const ::testing::AssertionResult violations = NoViolations(vm);
  EXPECT_FALSE(violations);
  EXPECT_THAT(violations.message(), HasSubstr("non-string"));
  vm.takeViolations();

  const ::testing::AssertionResult leaks = NoLeakedReferences(vm);
  EXPECT_FALSE(leaks);
  EXPECT_THAT(leaks.message(), HasSubstr("1 global reference(s)"));
  EXPECT_THAT(leaks.message(), HasSubstr("local reference(s) of thread main"));

  throwPending();
  const ::testing::AssertionResult pending = NoPendingExceptions(vm);
  EXPECT_FALSE(pending);
  EXPECT_THAT(pending.message(), HasSubstr("java/lang/IllegalStateException"));
}

void leaveAViolationUnexamined() {
  Vm vm;
  vm.env()->GetStaticFieldID(nullptr, "f", "I");
}

TEST(ViolationReportTest, AVmDestroyedWithUnexaminedViolationsFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(leaveAViolationUnexamined(), "unimplemented: GetStaticFieldID");
}

}  // namespace
}  // namespace fakejvm::test
