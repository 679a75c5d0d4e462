// Classes defined in C++: lookup by name, methods by name and signature, inheritance, dispatch.
#include "fixture.h"

namespace fakejvm::test {
namespace {

using ::testing::HasSubstr;

constexpr const char* kHandle = "com/Korvex/Airvane/API/eInterfaceHandle";

class ClassesTest : public VmTest {
 protected:
  void SetUp() override {
    vm.defineClass(kHandle)
        .constructor("(I)V", storeArgs({"handle"}))
        .method("getInterfaceHandle", "()I", getter("handle"))
        .method("setInterfaceHandle", "(I)V", setter("handle"));
  }

  // The class of a FindClass result, as a name.
  std::string nameOf(jclass cls) { return vm.resolve(cls).classNameOfMirror(); }
};

TEST_F(ClassesTest, FindClassFindsDefinedAndBuiltInClasses) {
  const char* names[] = {kHandle,
                         "java/lang/Object",
                         "java/lang/String",
                         "java/lang/Throwable",
                         "java/lang/NoSuchMethodError",
                         "java/lang/NoClassDefFoundError",
                         "java/lang/NullPointerException",
                         "java/lang/OutOfMemoryError",
                         "java/util/Vector",
                         "[Ljava/lang/String;",
                         "[B"};
  for (const char* name : names) {
    const jclass cls = env->FindClass(name);
    EXPECT_EQ(name, nameOf(cls)) << name;
    env->DeleteLocalRef(cls);
  }
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(ClassesTest, FindClassOfAnUnknownClassRaisesNoClassDefFoundError) {
  const char* names[] = {"com/Korvex/Airvane/API/eNetworkAdapters", "java.lang.String", "[Lcom/x/Missing;"};
  for (const char* name : names) {
    EXPECT_EQ(nullptr, env->FindClass(name)) << name;
    const Object e = vm.takePendingException();
    EXPECT_EQ("java/lang/NoClassDefFoundError", e.className()) << name;
    EXPECT_EQ(name, e.message());
  }
}

// A class's loader, through Class.getClassLoader() and through the Class object's classLoader field;
// ClassLoader.loadClass finds binary names (with dots) in the machine's one table of classes.
TEST_F(ClassesTest, AClassKnowsTheLoaderThatDefinedItAndALoaderFindsClassesByBinaryName) {
  const Object loader = vm.newObject("java/lang/ClassLoader");
  vm.setClassLoader(kHandle, loader);
  const jclass handle = env->FindClass(kHandle);
  const jclass string = env->FindClass("java/lang/String");
  const jclass classClass = env->GetObjectClass(handle);
  const jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  const jfieldID classLoader = env->GetFieldID(classClass, "classLoader", "Ljava/lang/ClassLoader;");
  ASSERT_NE(nullptr, getClassLoader);
  ASSERT_NE(nullptr, classLoader);
  EXPECT_EQ(loader, vm.resolve(env->CallObjectMethod(handle, getClassLoader)));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(loader, vm.resolve(env->GetObjectField(handle, classLoader)));
  EXPECT_EQ(nullptr, env->CallObjectMethod(string, getClassLoader)) << "the bootstrap loader is null";
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(nullptr, env->GetObjectField(string, classLoader));

  const jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  const jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  const jobject loaderRef = env->GetObjectField(handle, classLoader);
  const jobject found = env->CallObjectMethod(loaderRef, loadClass, env->NewStringUTF("com.Korvex.Airvane.API.eInterfaceHandle"));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_TRUE(env->IsSameObject(found, handle));
  for (const char* name : {"com/Korvex/Airvane/API/eInterfaceHandle", "com.x.Missing"}) {
    EXPECT_EQ(nullptr, env->CallObjectMethod(loaderRef, loadClass, env->NewStringUTF(name))) << name;
    EXPECT_EQ("java/lang/ClassNotFoundException", vm.takePendingException().className()) << name;
  }
  EXPECT_EQ(nullptr, env->GetFieldID(classClass, "noSuchField", "I"));
  EXPECT_EQ("java/lang/NoSuchFieldError", vm.takePendingException().className());
  EXPECT_EQ(nullptr, env->GetObjectField(env->NewStringUTF("x"), classLoader));
  EXPECT_THAT(onlyViolation(), HasSubstr("has no such field"));
}

TEST_F(ClassesTest, FindClassWithADescriptorIsAViolation) {
  const jclass cls = env->FindClass("Ljava/lang/String;");
  EXPECT_EQ(nullptr, cls);
  vm.takePendingException();
  EXPECT_THAT(onlyViolation(), HasSubstr("bad class descriptor"));
}

TEST_F(ClassesTest, ObjectsKnowTheirClassAndItsSuperclasses) {
  vm.defineClass("test/Base");
  vm.defineClass("test/Derived", "test/Base");
  const jobject obj = vm.newLocalRef(vm.newObject("test/Derived"));
  const jclass derived = env->GetObjectClass(obj);
  const jclass base = env->FindClass("test/Base");
  EXPECT_EQ("test/Derived", nameOf(derived));
  EXPECT_EQ("test/Base", nameOf(env->GetSuperclass(derived)));
  EXPECT_TRUE(env->IsInstanceOf(obj, base));
  EXPECT_FALSE(env->IsInstanceOf(obj, env->FindClass(kHandle)));
  EXPECT_TRUE(env->IsInstanceOf(nullptr, base));
  EXPECT_TRUE(env->IsAssignableFrom(derived, base));
  EXPECT_FALSE(env->IsAssignableFrom(base, derived));
  EXPECT_EQ(nullptr, env->GetSuperclass(env->FindClass("java/lang/Object")));
}

TEST_F(ClassesTest, HandleClassRoundTripsItsIntThroughJni) {
  const jclass cls = env->FindClass(kHandle);
  const jmethodID ctor = env->GetMethodID(cls, "<init>", "(I)V");
  const jobject handle = env->NewObject(cls, ctor, 42);
  ASSERT_NE(nullptr, handle);
  const jclass own = env->GetObjectClass(handle);
  EXPECT_EQ(42, env->CallIntMethod(handle, env->GetMethodID(own, "getInterfaceHandle", "()I")));
  EXPECT_FALSE(env->ExceptionCheck());
  env->CallVoidMethod(handle, env->GetMethodID(own, "setInterfaceHandle", "(I)V"), -7);
  EXPECT_EQ(Value(-7), vm.resolve(handle).get("handle"));
}

TEST_F(ClassesTest, GetMethodIdOfAnUndefinedMethodRaisesNoSuchMethodError) {
  const jclass cls = env->FindClass(kHandle);
  struct Case {
    const char* name;
    const char* sig;
  } cases[] = {{"getInterfaceHandle", "()J"}, {"getinterfacehandle", "()I"}, {"<init>", "()V"}, {"<init>", "(J)V"}};
  for (const Case& c : cases) {
    EXPECT_EQ(nullptr, env->GetMethodID(cls, c.name, c.sig)) << c.name << c.sig;
    const Object e = vm.takePendingException();
    EXPECT_EQ("java/lang/NoSuchMethodError", e.className());
    EXPECT_EQ(std::string(kHandle) + "." + c.name + c.sig, e.message());
  }
}

TEST_F(ClassesTest, MethodsAreInheritedButConstructorsAreNot) {
  vm.defineClass("test/Base").constructor("(I)V").method("value", "()I", [](Env&, Object&, const Args&) { return 1; });
  vm.defineClass("test/Derived", "test/Base");
  const jclass derived = env->FindClass("test/Derived");
  EXPECT_NE(nullptr, env->GetMethodID(derived, "value", "()I"));
  // Derived declares no constructor, so it has Java's implicit one and not its superclass's.
  EXPECT_NE(nullptr, env->GetMethodID(derived, "<init>", "()V"));
  EXPECT_EQ(nullptr, env->GetMethodID(derived, "<init>", "(I)V"));
  EXPECT_EQ("java/lang/NoSuchMethodError", vm.takePendingException().className());
  // Base declares one, so it has no implicit constructor.
  EXPECT_EQ(nullptr, env->GetMethodID(env->FindClass("test/Base"), "<init>", "()V"));
  EXPECT_EQ("java/lang/NoSuchMethodError", vm.takePendingException().className());
}

TEST_F(ClassesTest, CallsDispatchToTheReceiversOverride) {
  vm.defineClass("test/Base").method("value", "()I", [](Env&, Object&, const Args&) { return 1; });
  vm.defineClass("test/Derived", "test/Base").method("value", "()I", [](Env&, Object&, const Args&) { return 2; });
  const jmethodID baseValue = env->GetMethodID(env->FindClass("test/Base"), "value", "()I");
  EXPECT_EQ(1, env->CallIntMethod(vm.newLocalRef(vm.newObject("test/Base")), baseValue));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(2, env->CallIntMethod(vm.newLocalRef(vm.newObject("test/Derived")), baseValue));
}

TEST_F(ClassesTest, RedefiningAMethodKeepsItsIdAndChangesWhatItDoes) {
  ClassBuilder counter = vm.defineClass("test/Counter");
  counter.method("next", "()I", [](Env&, Object&, const Args&) { return 1; });
  const jclass cls = env->FindClass("test/Counter");
  const jmethodID next = env->GetMethodID(cls, "next", "()I");
  const jobject obj = vm.newLocalRef(vm.newObject("test/Counter"));
  EXPECT_EQ(1, env->CallIntMethod(obj, next));
  EXPECT_FALSE(env->ExceptionCheck());
  counter.method("next", "()I", [](Env&, Object&, const Args&) { return 2; });
  EXPECT_EQ(next, env->GetMethodID(cls, "next", "()I"));
  EXPECT_EQ(2, env->CallIntMethod(obj, next));
}

TEST_F(ClassesTest, AMethodIdOfAnotherClassIsAViolationAndCallsNothing) {
  vm.defineClass("test/Other").method("getInterfaceHandle", "()I", [](Env&, Object&, const Args&) { return 5; });
  const jmethodID foreign = env->GetMethodID(env->FindClass("test/Other"), "getInterfaceHandle", "()I");
  const jobject handle = vm.newLocalRef(vm.newObject(kHandle, "(I)V", {3}));
  EXPECT_EQ(0, env->CallIntMethod(handle, foreign));
  EXPECT_THAT(onlyViolation(), HasSubstr("Wrong object class or methodID"));
  EXPECT_TRUE(vm.callsTo("getInterfaceHandle").empty());
}

TEST_F(ClassesTest, ANonClassWhereAClassBelongsIsAViolation) {
  const jobject str = env->NewStringUTF("not a class");
  EXPECT_EQ(nullptr, env->GetMethodID(static_cast<jclass>(str), "length", "()I"));
  EXPECT_THAT(onlyViolation(), HasSubstr("not a class"));
  EXPECT_EQ(nullptr, env->GetMethodID(nullptr, "length", "()I"));
  EXPECT_THAT(onlyViolation(), HasSubstr("null class"));
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(ClassesTest, GetObjectClassOfNullRaisesNullPointerExceptionAndIsAViolation) {
  EXPECT_EQ(nullptr, env->GetObjectClass(nullptr));
  EXPECT_EQ("java/lang/NullPointerException", vm.takePendingException().className());
  EXPECT_THAT(onlyViolation(), HasSubstr("GetObjectClass: null object"));
}

// Static methods: found only by GetStaticMethodID (and only they), called on the class in each of the
// three forms with their arguments, the class object as self, logged under the class's name; the
// instance calls refuse them and the static calls refuse instance methods.
TEST_F(ClassesTest, StaticMethodsAreCalledOnTheirClassAndOnlyThroughTheStaticCalls) {
  vm.defineClass("test/Host").staticMethod("ended", "(I[B)V", [](Env&, Object&, const Args&) {})
      .staticMethod("twice", "(I)I", [](Env&, Object&, const Args& args) { return 2 * args.at(0).asInt(); });
  const jclass cls = env->FindClass("test/Host");
  const jmethodID ended = env->GetStaticMethodID(cls, "ended", "(I[B)V");
  const jmethodID twice = env->GetStaticMethodID(cls, "twice", "(I)I");
  ASSERT_NE(nullptr, ended);
  ASSERT_NE(nullptr, twice);
  const jbyteArray bytes = env->NewByteArray(3);
  env->CallStaticVoidMethod(cls, ended, 137, bytes);
  EXPECT_FALSE(env->ExceptionCheck());
  jvalue arg;
  arg.i = 21;
  EXPECT_EQ(42, env->CallStaticIntMethodA(cls, twice, &arg));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(-8, env->CallStaticIntMethod(cls, twice, -4));  // through CallStaticIntMethodV
  EXPECT_FALSE(env->ExceptionCheck());
  const std::vector<CallRecord> calls = vm.callsTo("ended");
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("test/Host", calls[0].className);
  EXPECT_EQ((Args{137, vm.resolve(bytes)}), calls[0].args);
  EXPECT_EQ("test/Host", calls[0].self.classNameOfMirror());
  EXPECT_EQ(2u, vm.callsTo("twice").size());

  EXPECT_EQ(nullptr, env->GetMethodID(cls, "twice", "(I)I"));
  EXPECT_EQ("java/lang/NoSuchMethodError", vm.takePendingException().className());
  const jmethodID instance = env->GetMethodID(env->FindClass(kHandle), "getInterfaceHandle", "()I");
  EXPECT_EQ(nullptr, env->GetStaticMethodID(env->FindClass(kHandle), "getInterfaceHandle", "()I"));
  EXPECT_EQ("java/lang/NoSuchMethodError", vm.takePendingException().className());
  EXPECT_EQ(0, env->CallStaticIntMethod(env->FindClass(kHandle), instance));
  EXPECT_THAT(onlyViolation(), HasSubstr("which is not static"));
  EXPECT_EQ(0, env->CallIntMethod(vm.newLocalRef(vm.newObject("test/Host")), twice, 1));
  EXPECT_THAT(onlyViolation(), HasSubstr("static method test/Host.twice(I)I"));
  EXPECT_EQ(2u, vm.callsTo("twice").size()) << "neither refused call ran the method";
}

TEST_F(ClassesTest, TheCallLogShowsEachCompletedCall) {
  const jclass cls = env->FindClass(kHandle);
  const jobject handle = env->NewObject(cls, env->GetMethodID(cls, "<init>", "(I)V"), 9);
  env->CallVoidMethod(handle, env->GetMethodID(cls, "setInterfaceHandle", "(I)V"), 10);
  EXPECT_FALSE(env->ExceptionCheck());
  const std::vector<CallRecord> calls = vm.calls();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ("<init>", calls[0].method);
  EXPECT_EQ("(I)V", calls[0].signature);
  EXPECT_EQ(Args{9}, calls[0].args);
  EXPECT_EQ(kHandle, calls[1].className);
  EXPECT_EQ("setInterfaceHandle", calls[1].method);
  EXPECT_EQ(Args{10}, calls[1].args);
  EXPECT_EQ(vm.resolve(handle), calls[1].self);
  EXPECT_EQ(std::this_thread::get_id(), calls[1].thread);
  EXPECT_TRUE(calls[1].thrown.isNull());

  vm.setCallLogging(false);
  env->CallVoidMethod(handle, env->GetMethodID(cls, "setInterfaceHandle", "(I)V"), 11);
  EXPECT_EQ(2u, vm.calls().size());
  EXPECT_EQ(Value(11), vm.resolve(handle).get("handle"));
}

}  // namespace
}  // namespace fakejvm::test
