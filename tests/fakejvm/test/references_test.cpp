// Local references in frames, global references, and what becomes of a reference once it is gone.
#include "fixture.h"

namespace fakejvm::test {
namespace {

using ::testing::HasSubstr;

class ReferencesTest : public VmTest {
 protected:
  void SetUp() override {
    vm.defineClass("test/Thing");
    thing = vm.newObject("test/Thing");
  }
  Object thing;
};

TEST_F(ReferencesTest, LocalReferencesAreCountedUntilDeleted) {
  const std::size_t before = vm.liveLocalRefs();
  const jobject a = vm.newLocalRef(thing);
  const jobject b = env->NewLocalRef(a);
  EXPECT_NE(a, b);
  EXPECT_TRUE(env->IsSameObject(a, b));
  EXPECT_EQ(before + 2, vm.liveLocalRefs());
  EXPECT_EQ(before + 2, vm.liveLocalRefs(std::this_thread::get_id()));
  env->DeleteLocalRef(a);
  env->DeleteLocalRef(b);
  EXPECT_EQ(before, vm.liveLocalRefs());
  EXPECT_EQ(JNILocalRefType, env->GetObjectRefType(vm.newLocalRef(thing)));
}

TEST_F(ReferencesTest, AReferenceUsedAfterDeleteLocalRefIsAViolation) {
  const jobject a = vm.newLocalRef(thing);
  env->DeleteLocalRef(a);
  EXPECT_EQ(nullptr, env->GetObjectClass(a));
  EXPECT_THAT(onlyViolation(), HasSubstr("GetObjectClass: bad reference: stale reference"));
  env->DeleteLocalRef(a);
  EXPECT_THAT(onlyViolation(), HasSubstr("deleted with DeleteLocalRef"));
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(ReferencesTest, PopLocalFrameFreesTheFrameAndKeepsItsResultInTheOuterFrame) {
  const std::size_t before = vm.liveLocalRefs();
  ASSERT_EQ(JNI_OK, env->PushLocalFrame(8));
  const jobject inner = vm.newLocalRef(thing);
  const jstring other = env->NewStringUTF("dropped");
  EXPECT_EQ(before + 2, vm.liveLocalRefs());
  const jobject kept = env->PopLocalFrame(inner);
  EXPECT_EQ(before + 1, vm.liveLocalRefs());
  EXPECT_EQ(thing, vm.resolve(kept));
  EXPECT_NE(inner, kept);

  EXPECT_EQ(0, env->GetStringLength(other));
  EXPECT_THAT(onlyViolation(), HasSubstr("stale reference"));
  env->GetObjectClass(inner);
  EXPECT_THAT(onlyViolation(), HasSubstr("its local frame was popped"));
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(ReferencesTest, PopLocalFrameWithoutPushLocalFrameIsAViolation) {
  EXPECT_EQ(nullptr, env->PopLocalFrame(nullptr));
  EXPECT_THAT(onlyViolation(), HasSubstr("PopLocalFrame without a matching PushLocalFrame"));
  {
    NativeCall call(vm);
    EXPECT_EQ(nullptr, call.env()->PopLocalFrame(nullptr));  // a native cannot pop its caller's frame
    EXPECT_THAT(onlyViolation(), HasSubstr("PopLocalFrame without a matching PushLocalFrame"));
  }
}

TEST_F(ReferencesTest, ANativeCallFreesItsLocalsWhenItReturns) {
  const std::size_t before = vm.liveLocalRefs();
  jobject made = nullptr;
  {
    NativeCall call(vm);
    const jobject arg = call.ref(thing);
    made = call.env()->NewLocalRef(arg);
    call.env()->NewStringUTF("x");
    EXPECT_EQ(before + 3, vm.liveLocalRefs());
  }
  EXPECT_EQ(before, vm.liveLocalRefs());
  env->GetObjectClass(made);
  EXPECT_THAT(onlyViolation(), HasSubstr("the native method that made it has returned"));
}

TEST_F(ReferencesTest, ANativeThatReturnsWithFramesPushedIsAViolation) {
  {
    NativeCall call(vm);
    call.env()->PushLocalFrame(2);
    call.env()->PushLocalFrame(2);
    call.env()->NewStringUTF("in an unpopped frame");
  }
  EXPECT_THAT(onlyViolation(), HasSubstr("native method returned with 2 local frame(s) pushed and not popped"));
  EXPECT_EQ(0u, vm.threads().front().pushedFrames);
}

TEST_F(ReferencesTest, GlobalReferencesLiveUntilDeletedAndServeEveryThread) {
  const jobject global = env->NewGlobalRef(vm.newLocalRef(thing));
  EXPECT_EQ(1u, vm.liveGlobalRefs());
  EXPECT_EQ(std::vector<Object>{thing}, vm.globalRefTargets());
  EXPECT_EQ(JNIGlobalRefType, env->GetObjectRefType(global));
  std::thread t([&] {
    AttachedThread attached(vm);
    EXPECT_EQ(thing, vm.resolve(global));
    attached.env()->DeleteGlobalRef(global);
  });
  t.join();
  EXPECT_EQ(0u, vm.liveGlobalRefs());
  env->DeleteGlobalRef(global);
  EXPECT_THAT(onlyViolation(), HasSubstr("deleted with DeleteGlobalRef"));
}

TEST_F(ReferencesTest, DeletingAReferenceWithTheWrongFunctionIsAViolation) {
  const jobject local = vm.newLocalRef(thing);
  const jobject global = env->NewGlobalRef(local);
  env->DeleteGlobalRef(local);
  EXPECT_THAT(onlyViolation(), HasSubstr("Invalid global JNI handle passed to DeleteGlobalRef"));
  env->DeleteLocalRef(global);
  EXPECT_THAT(onlyViolation(), HasSubstr("Invalid local JNI handle passed to DeleteLocalRef"));
  EXPECT_EQ(1u, vm.liveGlobalRefs());
  env->DeleteGlobalRef(global);
}

TEST_F(ReferencesTest, AWeakGlobalReferenceNamesItsObjectUntilDeletedWithItsOwnFunction) {
  const jobject local = vm.newLocalRef(thing);
  const jweak weak = env->NewWeakGlobalRef(local);
  ASSERT_NE(nullptr, weak);
  EXPECT_EQ(JNIWeakGlobalRefType, env->GetObjectRefType(weak));
  EXPECT_TRUE(env->IsSameObject(weak, local));
  EXPECT_EQ(0u, vm.liveGlobalRefs());
  EXPECT_EQ(1u, vm.liveWeakGlobalRefs());
  env->DeleteGlobalRef(weak);
  EXPECT_THAT(onlyViolation(), HasSubstr("Invalid global JNI handle passed to DeleteGlobalRef (a weak global reference)"));
  env->DeleteWeakGlobalRef(weak);
  EXPECT_EQ(0u, vm.liveWeakGlobalRefs());
  env->IsSameObject(weak, local);
  EXPECT_THAT(onlyViolation(), HasSubstr("deleted with DeleteWeakGlobalRef"));
}

TEST_F(ReferencesTest, AGlobalReferenceLeftBehindShowsInTheCounts) {
  const auto leakyNative = [](JNIEnv* e, jobject self) { e->NewGlobalRef(self); };
  {
    NativeCall call(vm);
    leakyNative(call.env(), call.ref(thing));
  }
  EXPECT_EQ(1u, vm.liveGlobalRefs());
  EXPECT_EQ(std::vector<Object>{thing}, vm.globalRefTargets());
  const ::testing::AssertionResult leaks = NoLeakedReferences(vm);
  EXPECT_FALSE(leaks);
  EXPECT_THAT(leaks.message(), HasSubstr("1 global reference(s)"));
}

TEST_F(ReferencesTest, WhatIsNoReferenceIsAViolationNotACrash) {
  const auto junk = reinterpret_cast<jobject>(static_cast<std::uintptr_t>(0x12345678));
  EXPECT_EQ(nullptr, env->GetObjectClass(junk));
  EXPECT_THAT(onlyViolation(), HasSubstr("is not a JNI reference"));
  EXPECT_EQ(JNIInvalidRefType, env->GetObjectRefType(junk));
  EXPECT_FALSE(env->IsSameObject(junk, nullptr));
  EXPECT_THAT(onlyViolation(), HasSubstr("IsSameObject"));
  EXPECT_TRUE(env->IsSameObject(nullptr, nullptr));
}

TEST_F(ReferencesTest, ALocalReferenceOfAnotherThreadIsAViolation) {
  const jobject mine = vm.newLocalRef(thing);
  std::thread t([&] {
    AttachedThread attached(vm, "other");
    EXPECT_EQ(nullptr, attached.env()->GetObjectClass(mine));
  });
  t.join();
  EXPECT_THAT(onlyViolation(), HasSubstr("of thread main used on another thread"));
}

}  // namespace
}  // namespace fakejvm::test
