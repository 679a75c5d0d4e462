// Threads: a JNIEnv and local frames of their own, attach and detach, and calls from several threads
// at once.
#include <condition_variable>
#include <future>
#include <mutex>

#include "fixture.h"

namespace fakejvm::test {
namespace {

using ::testing::HasSubstr;

constexpr auto kGenerous = std::chrono::seconds(10);

class ThreadsTest : public VmTest {
 protected:
  void SetUp() override { vm.defineClass("test/Thing").method("touch", "()V"); }
};

TEST_F(ThreadsTest, EachAttachedThreadHasItsOwnJniEnv) {
  JavaVM* jvm = nullptr;
  ASSERT_EQ(JNI_OK, env->GetJavaVM(&jvm));
  EXPECT_EQ(vm.javaVm(), jvm);
  JNIEnv* other = nullptr;
  std::thread t([&] {
    void* penv = nullptr;
    EXPECT_EQ(JNI_EDETACHED, jvm->GetEnv(&penv, JNI_VERSION_1_6));
    EXPECT_EQ(nullptr, penv);
    ASSERT_EQ(JNI_OK, jvm->AttachCurrentThread(&penv, nullptr));
    other = static_cast<JNIEnv*>(penv);
    void* again = nullptr;
    EXPECT_EQ(JNI_OK, jvm->AttachCurrentThread(&again, nullptr));  // attached already: the same JNIEnv
    EXPECT_EQ(penv, again);
    EXPECT_EQ(JNI_OK, jvm->GetEnv(&again, JNI_VERSION_1_6));
    EXPECT_EQ(penv, again);
    EXPECT_EQ(JNI_EVERSION, jvm->GetEnv(&again, 0x7fff0000));
    EXPECT_EQ(JNI_OK, jvm->DetachCurrentThread());
    EXPECT_EQ(JNI_EDETACHED, jvm->DetachCurrentThread());
  });
  t.join();
  EXPECT_NE(env, other);
  EXPECT_EQ(1u, vm.attachedThreadCount());
  const std::vector<ThreadInfo> threads = vm.threads();
  ASSERT_EQ(2u, threads.size());
  EXPECT_EQ("main", threads[0].name);
  EXPECT_TRUE(threads[0].attached);
  EXPECT_EQ("Thread-2", threads[1].name);
  EXPECT_FALSE(threads[1].attached);
}

TEST_F(ThreadsTest, DetachingFreesTheThreadsLocalsWhateverStateItIsIn) {
  jobject left = nullptr;
  std::thread t([&] {
    void* penv = nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("EventThread"), nullptr};
    ASSERT_EQ(JNI_OK, vm.javaVm()->AttachCurrentThread(&penv, &args));
    JNIEnv* e = static_cast<JNIEnv*>(penv);
    left = e->NewStringUTF("base frame");
    e->PushLocalFrame(4);
    e->NewStringUTF("pushed frame");
    e->ThrowNew(e->FindClass("java/lang/IllegalStateException"), "left pending");
    EXPECT_EQ(3u, vm.liveLocalRefs(std::this_thread::get_id()));
    EXPECT_EQ(JNI_OK, vm.javaVm()->DetachCurrentThread());
  });
  t.join();
  const ThreadInfo info = vm.threads().at(1);
  EXPECT_EQ("EventThread", info.name);
  EXPECT_EQ(3u, info.localRefsAtDetach);
  EXPECT_EQ(0u, info.liveLocalRefs);
  EXPECT_TRUE(info.pendingException.isNull());
  EXPECT_EQ(vm.liveLocalRefs(), vm.liveLocalRefs(std::this_thread::get_id()));
  env->GetStringLength(static_cast<jstring>(left));
  EXPECT_THAT(onlyViolation(), HasSubstr("its thread has detached"));
}

TEST_F(ThreadsTest, AJniEnvUsedOnAnotherThreadIsAViolation) {
  std::thread t([&] { env->FindClass("java/lang/String"); });
  t.join();
  EXPECT_THAT(onlyViolation(), HasSubstr("FindClass: JNIEnv used on a thread it does not belong to"));
}

TEST_F(ThreadsTest, AJniEnvUsedAfterItsThreadDetachedIsAViolation) {
  JNIEnv* stale = nullptr;
  std::thread t([&] {
    AttachedThread attached(vm);
    stale = attached.env();
  });
  t.join();
  EXPECT_EQ(nullptr, stale->FindClass("java/lang/String"));
  EXPECT_THAT(onlyViolation(), HasSubstr("JNIEnv used after its thread detached"));
}

TEST_F(ThreadsTest, DetachingInsideANativeMethodIsRefused) {
  NativeCall call(vm);
  EXPECT_EQ(JNI_ERR, vm.javaVm()->DetachCurrentThread());
  EXPECT_THAT(onlyViolation(), HasSubstr("running a native method"));
}

// A method that blocks until told to go on: the VM must not hold its lock meanwhile.
TEST_F(ThreadsTest, AMethodRunsWithoutTheVmsLockSoOtherThreadsGoOn) {
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  vm.defineClass("test/Blocking").method("block", "()V", [&](Env&, Object&, const Args&) {
    entered.set_value();
    released.wait_for(6 * kGenerous);  // far longer than the test waits below
  });
  const Object blocking = vm.newObject("test/Blocking");
  std::thread caller([&] {
    AttachedThread attached(vm, "caller");
    JNIEnv* e = attached.env();
    const jobject obj = vm.newLocalRef(blocking);
    e->CallVoidMethod(obj, e->GetMethodID(e->GetObjectClass(obj), "block", "()V"));
    e->ExceptionCheck();
  });
  ASSERT_EQ(std::future_status::ready, entered.get_future().wait_for(kGenerous));
  // While the caller is inside the method, another thread attaches and uses JNI.
  std::future<jsize> meanwhile = std::async(std::launch::async, [&] {
    AttachedThread attached(vm, "meanwhile");
    JNIEnv* e = attached.env();
    return e->GetStringLength(e->NewStringUTF("meanwhile"));
  });
  EXPECT_EQ(std::future_status::ready, meanwhile.wait_for(kGenerous));
  release.set_value();
  caller.join();
  EXPECT_EQ(9, meanwhile.get());
  EXPECT_EQ(1u, vm.callsTo("block").size());
}

TEST_F(ThreadsTest, ThreadsCallingAtOnceKeepTheirOwnCounts) {
  constexpr int kThreads = 4;
  constexpr int kCalls = 200;
  const Object thing = vm.newObject("test/Thing");
  std::vector<std::thread> threads;
  for (int n = 0; n < kThreads; ++n) {
    threads.emplace_back([&] {
      AttachedThread attached(vm);
      JNIEnv* e = attached.env();
      for (int i = 0; i < kCalls; ++i) {
        e->PushLocalFrame(4);
        const jobject obj = vm.newLocalRef(thing);
        e->CallVoidMethod(obj, e->GetMethodID(e->GetObjectClass(obj), "touch", "()V"));
        e->ExceptionCheck();
        e->NewStringUTF("local");
        e->PopLocalFrame(nullptr);
      }
      EXPECT_EQ(0u, vm.liveLocalRefs(std::this_thread::get_id()));
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(static_cast<std::size_t>(kThreads * kCalls), vm.callsTo("touch").size());
  for (const ThreadInfo& info : vm.threads()) {
    if (info.number > 1) {
      EXPECT_EQ(0u, info.localRefsAtDetach);
      EXPECT_EQ(3u, info.peakLocalRefs);
    }
  }
}

TEST_F(ThreadsTest, WaitForSeesWhatAnotherThreadDoes) {
  const Object thing = vm.newObject("test/Thing");
  std::thread t([&] {
    AttachedThread attached(vm);
    JNIEnv* e = attached.env();
    const jobject obj = vm.newLocalRef(thing);
    e->CallVoidMethod(obj, e->GetMethodID(e->GetObjectClass(obj), "touch", "()V"));
    e->ExceptionCheck();
  });
  EXPECT_TRUE(vm.waitFor([&] { return vm.callsTo("touch").size() == 1; }, kGenerous));
  EXPECT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1; }, kGenerous));
  t.join();
  EXPECT_FALSE(vm.waitFor([&] { return vm.callsTo("touch").size() == 2; }, std::chrono::milliseconds(1)));
}

TEST(VmLifetimeTest, TheVmWaitsForAThreadToDetachBeforeItGoes) {
  std::thread t;
  std::promise<void> attached;
  {
    Vm vm;
    JavaVM* jvm = vm.javaVm();
    t = std::thread([jvm, &attached] {
      void* penv = nullptr;
      jvm->AttachCurrentThread(&penv, nullptr);
      attached.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      static_cast<JNIEnv*>(penv)->NewStringUTF("still in use while the Vm is being destroyed");
      jvm->DetachCurrentThread();
    });
    attached.get_future().wait();
  }
  t.join();
}

// Destroys a Vm while a thread it started stays attached until `go` is set.
void destroyWhileAThreadStaysAttached(std::shared_future<void> go, std::thread& t) {
  Vm vm;
  vm.setDetachTimeout(std::chrono::milliseconds(50));
  JavaVM* jvm = vm.javaVm();
  std::promise<void> attached;
  t = std::thread([jvm, go, &attached] {
    void* penv = nullptr;
    jvm->AttachCurrentThread(&penv, nullptr);
    attached.set_value();
    go.wait();
    // The Vm is gone; what this thread holds is still there for it.
    static_cast<JNIEnv*>(penv)->NewStringUTF("after the Vm");
    jvm->DetachCurrentThread();
  });
  attached.get_future().wait();
}

TEST(VmLifetimeTest, AThreadStillAttachedWhenTheVmGoesFailsTheTest) {
  std::promise<void> go;
  std::thread t;
  EXPECT_NONFATAL_FAILURE(destroyWhileAThreadStaysAttached(go.get_future().share(), t),
                          "still attached when the VM was destroyed");
  go.set_value();
  t.join();
}

}  // namespace
}  // namespace fakejvm::test
