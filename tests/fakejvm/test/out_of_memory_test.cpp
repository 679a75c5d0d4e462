// Allocations that a test makes fail, to reach the failure paths of the code under test.
#include "fixture.h"

namespace fakejvm::test {
namespace {

class OutOfMemoryTest : public VmTest {
 protected:
  void SetUp() override {
    vm.defineClass("test/Thing");
    cls = env->FindClass("test/Thing");
    ctor = env->GetMethodID(cls, "<init>", "()V");
    str = env->NewStringUTF("abc");
    bytes = env->NewByteArray(4);
  }

  jclass cls = nullptr;
  jmethodID ctor = nullptr;
  jstring str = nullptr;
  jbyteArray bytes = nullptr;
};

struct Allocation {
  const char* name;
  Alloc kind;
  // Makes one allocation of the kind and gives back true when it succeeded (releasing what it got).
  std::function<bool(JNIEnv*)> attempt;
  bool throwsOnFailure;
};

TEST_F(OutOfMemoryTest, TheChosenAllocationsFailAndTheOthersSucceed) {
  const Allocation allocations[] = {
      {"NewObject", Alloc::Object, [this](JNIEnv* e) { return e->NewObject(cls, ctor) != nullptr; }, true},
      {"NewString", Alloc::String,
       [](JNIEnv* e) {
         const jchar u[] = {u'x'};
         return e->NewString(u, 1) != nullptr;
       },
       true},
      {"NewStringUTF", Alloc::String, [](JNIEnv* e) { return e->NewStringUTF("x") != nullptr; }, true},
      {"NewObjectArray", Alloc::ObjectArray,
       [this](JNIEnv* e) { return e->NewObjectArray(1, cls, nullptr) != nullptr; }, true},
      {"NewByteArray", Alloc::ByteArray, [](JNIEnv* e) { return e->NewByteArray(1) != nullptr; }, true},
      {"GetStringChars", Alloc::StringChars,
       [this](JNIEnv* e) {
         const jchar* u = e->GetStringChars(str, nullptr);
         if (u) e->ReleaseStringChars(str, u);
         return u != nullptr;
       },
       true},
      {"GetStringUTFChars", Alloc::StringChars,
       [this](JNIEnv* e) {
         const char* u = e->GetStringUTFChars(str, nullptr);
         if (u) e->ReleaseStringUTFChars(str, u);
         return u != nullptr;
       },
       true},
      {"GetByteArrayElements", Alloc::StringChars,
       [this](JNIEnv* e) {
         jbyte* b = e->GetByteArrayElements(bytes, nullptr);
         if (b) e->ReleaseByteArrayElements(bytes, b, JNI_ABORT);
         return b != nullptr;
       },
       true},
      {"PushLocalFrame", Alloc::LocalFrame,
       [](JNIEnv* e) {
         const bool ok = e->PushLocalFrame(1) == JNI_OK;
         if (ok) e->PopLocalFrame(nullptr);
         return ok;
       },
       true},
      {"EnsureLocalCapacity", Alloc::LocalFrame, [](JNIEnv* e) { return e->EnsureLocalCapacity(1) == JNI_OK; }, true},
      {"NewGlobalRef", Alloc::GlobalRef,
       [this](JNIEnv* e) {
         const jobject g = e->NewGlobalRef(str);
         if (g) e->DeleteGlobalRef(g);
         return g != nullptr;
       },
       false},
  };
  for (const Allocation& a : allocations) {
    vm.failAllocations(a.kind, 2, 1);  // the second and third fail
    const std::size_t before = vm.liveLocalRefs();
    std::vector<bool> results;
    for (int i = 0; i < 4; ++i) {
      results.push_back(a.attempt(env));
      const Object e = vm.takePendingException();
      if (!results.back() && a.throwsOnFailure) {
        EXPECT_EQ("java/lang/OutOfMemoryError", e.className()) << a.name;
      } else {
        EXPECT_TRUE(e.isNull()) << a.name << ": " << e.describe();
      }
    }
    EXPECT_EQ(std::vector<bool>({true, false, false, true}), results) << a.name;
    EXPECT_LE(vm.liveLocalRefs(), before + 2) << a.name;  // only the two successes may have made one
    vm.failAllocations(a.kind, 0);
  }
}

TEST_F(OutOfMemoryTest, AConstructorIsNotRunWhenItsObjectCannotBeAllocated) {
  vm.defineClass("test/Counted").constructor("()V", [](Env&, Object&, const Args&) {});
  const jclass counted = env->FindClass("test/Counted");
  const jmethodID init = env->GetMethodID(counted, "<init>", "()V");
  vm.failAllocations(Alloc::Object, 1);
  EXPECT_EQ(nullptr, env->NewObject(counted, init));
  EXPECT_EQ("java/lang/OutOfMemoryError", vm.takePendingException().className());
  EXPECT_TRUE(vm.callsTo("<init>").empty());
}

}  // namespace
}  // namespace fakejvm::test
