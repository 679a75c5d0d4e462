// Java exceptions: thrown by test-defined methods, raised through JNI, raised by the VM itself.
#include "fixture.h"

namespace fakejvm::test {
namespace {

using ::testing::HasSubstr;

class ExceptionsTest : public VmTest {
 protected:
  void SetUp() override {
    vm.defineClass("test/Failure", "java/lang/RuntimeException");
    vm.defineClass("test/Thrower")
        .method("fail", "()V", throws("test/Failure", "callback failed"))
        .method("failInt", "()I", [](Env& e, Object&, const Args&) {
          e.throwNew("java/lang/IllegalStateException", "no value");
          return 42;  // what a method returns after throwing never reaches the caller
        });
    vm.defineClass("test/Fragile").constructor("()V", throws("java/lang/IllegalArgumentException", "bad"));
    cls = env->FindClass("test/Thrower");
    obj = vm.newLocalRef(vm.newObject("test/Thrower"));
  }

  jclass cls = nullptr;
  jobject obj = nullptr;
};

TEST_F(ExceptionsTest, AMethodThatThrowsLeavesItsExceptionPending) {
  env->CallVoidMethod(obj, env->GetMethodID(cls, "fail", "()V"));
  ASSERT_TRUE(env->ExceptionCheck());
  const jthrowable t = env->ExceptionOccurred();
  const Object thrown = vm.resolve(t);
  EXPECT_EQ("test/Failure", thrown.className());
  EXPECT_EQ("callback failed", thrown.message());
  EXPECT_TRUE(thrown.isInstanceOf("java/lang/RuntimeException"));
  EXPECT_EQ(thrown, vm.callsTo("fail").at(0).thrown);
  env->ExceptionClear();
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_TRUE(vm.pendingException().isNull());
}

TEST_F(ExceptionsTest, ACallThatThrewReturnsZeroAndAConstructorThatThrewReturnsNull) {
  EXPECT_EQ(0, env->CallIntMethod(obj, env->GetMethodID(cls, "failInt", "()I")));
  EXPECT_EQ("java/lang/IllegalStateException", vm.takePendingException().className());
  const jclass fragile = env->FindClass("test/Fragile");
  EXPECT_EQ(nullptr, env->NewObject(fragile, env->GetMethodID(fragile, "<init>", "()V")));
  const Object e = vm.takePendingException();
  EXPECT_EQ("java/lang/IllegalArgumentException", e.className());
  EXPECT_EQ("bad", e.message());
}

TEST_F(ExceptionsTest, ThrowAndThrowNewMakeAnExceptionPending) {
  const jclass npe = env->FindClass("java/lang/NullPointerException");
  EXPECT_EQ(JNI_OK, env->ThrowNew(npe, "from native code"));
  const jthrowable first = env->ExceptionOccurred();
  env->ExceptionClear();
  EXPECT_EQ("from native code", vm.resolve(first).message());
  EXPECT_EQ(JNI_OK, env->Throw(first));
  EXPECT_EQ(vm.resolve(first), vm.takePendingException());
}

TEST_F(ExceptionsTest, ThrowingWhatIsNoThrowableIsAViolation) {
  EXPECT_EQ(JNI_ERR, env->ThrowNew(env->FindClass("java/lang/String"), "x"));
  EXPECT_THAT(onlyViolation(), HasSubstr("not a Throwable"));
  EXPECT_EQ(JNI_ERR, env->Throw(reinterpret_cast<jthrowable>(env->NewStringUTF("x"))));
  EXPECT_THAT(onlyViolation(), HasSubstr("not a Throwable"));
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(ExceptionsTest, ExceptionDescribeClearsTheException) {
  env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "described");
  env->ExceptionDescribe();
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(ExceptionsTest, TheErrorsTheVmRaisesNameTheirCause) {
  vm.failAllocations(Alloc::String, 1);
  struct Case {
    const char* what;
    std::function<void()> provoke;
    const char* className;
    const char* message;
  } cases[] = {
      {"missing method", [&] { env->GetMethodID(cls, "absent", "(I)V"); }, "java/lang/NoSuchMethodError",
       "test/Thrower.absent(I)V"},
      {"missing class", [&] { env->FindClass("com/x/Absent"); }, "java/lang/NoClassDefFoundError", "com/x/Absent"},
      {"call on null", [&] { env->CallVoidMethod(nullptr, env->GetMethodID(cls, "fail", "()V")); },
       "java/lang/NullPointerException", "method fail called on null"},
      {"no memory", [&] { env->NewStringUTF("x"); }, "java/lang/OutOfMemoryError", "Java heap space"},
  };
  for (const Case& c : cases) {
    c.provoke();
    const Object e = vm.takePendingException();
    EXPECT_EQ(c.className, e.className()) << c.what;
    EXPECT_EQ(c.message, e.message()) << c.what;
  }
}

TEST_F(ExceptionsTest, EachThreadHasItsOwnPendingException) {
  std::thread::id other;
  std::thread t([&] {
    AttachedThread attached(vm, "thrower");
    other = std::this_thread::get_id();
    JNIEnv* e = attached.env();
    e->ThrowNew(e->FindClass("java/lang/IllegalStateException"), "on the other thread");
    EXPECT_EQ("on the other thread", vm.pendingException(other).message());
    EXPECT_TRUE(vm.pendingException(vm.threads().front().id).isNull());
  });
  t.join();
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_TRUE(vm.pendingException(other).isNull());  // it detached, which dropped the exception
}

}  // namespace
}  // namespace fakejvm::test
