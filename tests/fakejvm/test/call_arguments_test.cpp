// Arguments and results of Java calls through JNI, in the variadic, va_list and jvalue forms.
#include <cfloat>
#include <climits>

#include "fixture.h"

namespace fakejvm::test {
namespace {

using ::testing::HasSubstr;

constexpr const char* kAll = "(IZBCSJFD[BLjava/lang/String;)V";

enum class Form { Variadic, VaList, Array };

std::string formName(const ::testing::TestParamInfo<Form>& info) {
  switch (info.param) {
    case Form::Variadic: return "Variadic";
    case Form::VaList: return "VaList";
    case Form::Array: return "Array";
  }
  return "?";
}

// One value of every type of kAll but the two references.
struct Row {
  jint i;
  jboolean z;
  jbyte b;
  jchar c;
  jshort s;
  jlong j;
  jfloat f;
  jdouble d;
};

const Row kRows[] = {
    {0, JNI_FALSE, 0, 0, 0, 0, 0.0f, 0.0},
    {INT_MIN, JNI_TRUE, -128, 0xFFFF, SHRT_MIN, LLONG_MIN, -1.5f, -DBL_MAX},
    {INT_MAX, JNI_TRUE, 127, 0x8000, SHRT_MAX, LLONG_MAX, FLT_MAX, DBL_MIN},
    {-1, JNI_FALSE, -1, u'A', -1, -1, 1.0e-3f, 1.0e300},
};

class CallArgumentsTest : public VmTest, public ::testing::WithParamInterface<Form> {
 protected:
  void SetUp() override {
    vm.defineClass("test/Probe").constructor("()V").constructor(kAll).method("all", kAll);
    cls = env->FindClass("test/Probe");
    bytes = vm.newByteArray({1, 2, 3});
    text = vm.newString(u"text");
  }

  Args expected(const Row& r) const {
    return Args{r.i, r.z != 0, r.b, r.c, r.s, r.j, r.f, r.d, bytes, text};
  }

  std::vector<jvalue> asArray(const Row& r, jobject arr, jobject str) const {
    std::vector<jvalue> v(10);
    v[0].i = r.i;
    v[1].z = r.z;
    v[2].b = r.b;
    v[3].c = r.c;
    v[4].s = r.s;
    v[5].j = r.j;
    v[6].f = r.f;
    v[7].d = r.d;
    v[8].l = arr;
    v[9].l = str;
    return v;
  }

  jclass cls = nullptr;
  Object bytes;
  Object text;
};

TEST_P(CallArgumentsTest, EveryPrimitiveTypeArrivesAsPassed) {
  const jmethodID all = env->GetMethodID(cls, "all", kAll);
  const jobject probe = vm.newLocalRef(vm.newObject("test/Probe"));
  const jobject arr = vm.newLocalRef(bytes);
  const jobject str = vm.newLocalRef(text);
  for (const Row& r : kRows) {
    vm.clearCalls();
    switch (GetParam()) {
      case Form::Variadic:  // as C code calls it; the C++ wrappers go through the va_list form
        env->functions->CallVoidMethod(env, probe, all, r.i, r.z, r.b, r.c, r.s, r.j, r.f, r.d, arr, str);
        break;
      case Form::VaList:
        env->CallVoidMethod(probe, all, r.i, r.z, r.b, r.c, r.s, r.j, r.f, r.d, arr, str);
        break;
      case Form::Array:
        env->CallVoidMethodA(probe, all, asArray(r, arr, str).data());
        break;
    }
    EXPECT_FALSE(env->ExceptionCheck());
    const std::vector<CallRecord> calls = vm.callsTo("all");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(expected(r), calls[0].args);
  }
}

TEST_P(CallArgumentsTest, ConstructorArgumentsArriveAsPassed) {
  const jmethodID ctor = env->GetMethodID(cls, "<init>", kAll);
  const jobject arr = vm.newLocalRef(bytes);
  const jobject str = vm.newLocalRef(text);
  for (const Row& r : kRows) {
    vm.clearCalls();
    jobject made = nullptr;
    switch (GetParam()) {
      case Form::Variadic:
        made = env->functions->NewObject(env, cls, ctor, r.i, r.z, r.b, r.c, r.s, r.j, r.f, r.d, arr, str);
        break;
      case Form::VaList:
        made = env->NewObject(cls, ctor, r.i, r.z, r.b, r.c, r.s, r.j, r.f, r.d, arr, str);
        break;
      case Form::Array:
        made = env->NewObjectA(cls, ctor, asArray(r, arr, str).data());
        break;
    }
    ASSERT_NE(nullptr, made);
    const std::vector<CallRecord> calls = vm.callsTo("<init>");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(expected(r), calls[0].args);
    EXPECT_EQ(vm.resolve(made), calls[0].self);
    env->DeleteLocalRef(made);
  }
}

INSTANTIATE_TEST_SUITE_P(AllForms, CallArgumentsTest,
                         ::testing::Values(Form::Variadic, Form::VaList, Form::Array), formName);

class CallResultsTest : public VmTest {
 protected:
  void SetUp() override {
    vm.defineClass("test/Results")
        .method("z", "()Z", [](Env&, Object&, const Args&) { return true; })
        .method("b", "()B", [](Env&, Object&, const Args&) { return jbyte{-5}; })
        .method("c", "()C", [](Env&, Object&, const Args&) { return u'x'; })
        .method("s", "()S", [](Env&, Object&, const Args&) { return jshort{-300}; })
        .method("i", "()I", [](Env&, Object&, const Args&) { return -70000; })
        .method("j", "()J", [](Env&, Object&, const Args&) { return jlong{1} << 40; })
        .method("f", "()F", [](Env&, Object&, const Args&) { return 1.25f; })
        .method("d", "()D", [](Env&, Object&, const Args&) { return -2.5; })
        .method("str", "()Ljava/lang/String;", [](Env& e, Object&, const Args&) { return e.newString(u"s"); })
        .method("widened", "()J", [](Env&, Object&, const Args&) { return 5; })
        .method("unset", "()I", getter("nothing"))
        .method("nothing", "()V");
    cls = env->FindClass("test/Results");
    obj = vm.newLocalRef(vm.newObject("test/Results"));
  }

  jmethodID id(const char* name, const char* sig) { return env->GetMethodID(cls, name, sig); }

  jclass cls = nullptr;
  jobject obj = nullptr;
};

TEST_F(CallResultsTest, EachCallFunctionReturnsTheMethodsResult) {
  EXPECT_EQ(JNI_TRUE, env->CallBooleanMethod(obj, id("z", "()Z")));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(-5, env->CallByteMethod(obj, id("b", "()B")));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(u'x', env->CallCharMethod(obj, id("c", "()C")));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(-300, env->CallShortMethod(obj, id("s", "()S")));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(-70000, env->CallIntMethod(obj, id("i", "()I")));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(jlong{1} << 40, env->CallLongMethod(obj, id("j", "()J")));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(1.25f, env->CallFloatMethod(obj, id("f", "()F")));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(-2.5, env->CallDoubleMethod(obj, id("d", "()D")));
  EXPECT_FALSE(env->ExceptionCheck());
  const jobject s = env->CallObjectMethod(obj, id("str", "()Ljava/lang/String;"));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(u"s", vm.resolve(s).chars());
  EXPECT_EQ(-70000, env->functions->CallIntMethodA(env, obj, id("i", "()I"), nullptr));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(-70000, env->functions->CallIntMethod(env, obj, id("i", "()I")));
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(CallResultsTest, ResultsConvertToTheDeclaredTypeAndUnsetPropertiesReadAsZero) {
  EXPECT_EQ(5, env->CallLongMethod(obj, id("widened", "()J")));
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(0, env->CallIntMethod(obj, id("unset", "()I")));
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(CallResultsTest, ACallFunctionOfTheWrongResultTypeIsAViolationAndCallsNothing) {
  EXPECT_EQ(0, env->CallIntMethod(obj, id("nothing", "()V")));
  EXPECT_THAT(onlyViolation(), HasSubstr("CallIntMethodV used for test/Results.nothing()V, which returns void"));
  env->CallVoidMethod(obj, id("i", "()I"));
  EXPECT_THAT(onlyViolation(), HasSubstr("CallVoidMethodV used for test/Results.i()I, which returns int"));
  EXPECT_TRUE(vm.calls().empty());
}

class ArgumentChecksTest : public VmTest {
 protected:
  void SetUp() override {
    vm.defineClass("test/Handle");
    vm.defineClass("test/Target")
        .method("takeByte", "(B)V")
        .method("takeChar", "(C)V")
        .method("takeShort", "(S)V")
        .method("takeBoolean", "(Z)V")
        .method("takeHandle", "(Ltest/Handle;)V")
        .method("takeUnknown", "(Lcom/x/NotDefined;)V");
    cls = env->FindClass("test/Target");
    obj = vm.newLocalRef(vm.newObject("test/Target"));
  }

  jmethodID id(const char* name, const char* sig) { return env->GetMethodID(cls, name, sig); }

  // The one argument of the last call of `method`.
  Value lastArgument(const char* method) {
    const auto calls = vm.callsTo(method);
    return calls.empty() || calls.back().args.empty() ? Value() : calls.back().args[0];
  }

  jclass cls = nullptr;
  jobject obj = nullptr;
};

TEST_F(ArgumentChecksTest, APromotedValueOutsideItsTypeIsAViolation) {
  struct Case {
    const char* method;
    const char* sig;
    int passed;
    Value arrives;
  } cases[] = {
      {"takeByte", "(B)V", 255, Value(jbyte{-1})},
      {"takeByte", "(B)V", -129, Value(jbyte{127})},
      {"takeChar", "(C)V", -1, Value(jchar{0xFFFF})},
      {"takeShort", "(S)V", 40000, Value(static_cast<jshort>(40000))},
  };
  for (const Case& c : cases) {
    env->CallVoidMethod(obj, id(c.method, c.sig), c.passed);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_THAT(onlyViolation(), HasSubstr("argument 1 of test/Target." + std::string(c.method)));
    EXPECT_EQ(c.arrives, lastArgument(c.method)) << c.method << " " << c.passed;
  }
}

TEST_F(ArgumentChecksTest, ABooleanKeepsTheLowEightBitsOfWhatWasPassed) {
  const struct {
    int passed;
    bool arrives;
  } cases[] = {{0, false}, {1, true}, {2, true}, {255, true}, {256, false}, {0x101, true}};
  for (const auto& c : cases) {
    env->CallVoidMethod(obj, id("takeBoolean", "(Z)V"), c.passed);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(Value(c.arrives), lastArgument("takeBoolean")) << c.passed;
  }
}

TEST_F(ArgumentChecksTest, AnObjectOfTheWrongClassIsAViolationButTheCallIsMade) {
  const jstring str = env->NewStringUTF("not a handle");
  env->CallVoidMethod(obj, id("takeHandle", "(Ltest/Handle;)V"), str);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_THAT(onlyViolation(), HasSubstr("a java/lang/String is not a test/Handle"));
  EXPECT_EQ(1u, vm.callsTo("takeHandle").size());
  // Of a class the VM does not know, nothing can be said.
  env->CallVoidMethod(obj, id("takeUnknown", "(Lcom/x/NotDefined;)V"), str);
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(ArgumentChecksTest, ABadReferenceAsAnArgumentIsAViolationAndCallsNothing) {
  const jobject handle = env->NewLocalRef(vm.newLocalRef(vm.newObject("test/Handle")));
  env->DeleteLocalRef(handle);
  env->CallVoidMethod(obj, id("takeHandle", "(Ltest/Handle;)V"), handle);
  EXPECT_THAT(onlyViolation(), HasSubstr("stale reference"));
  EXPECT_TRUE(vm.callsTo("takeHandle").empty());
}

TEST_F(ArgumentChecksTest, ANullMethodIdIsAViolationAndCallsNothing) {
  env->CallVoidMethod(obj, nullptr, 1);
  EXPECT_THAT(onlyViolation(), HasSubstr("CallVoidMethodV: null method ID"));
  EXPECT_EQ(nullptr, env->NewObject(cls, nullptr));
  EXPECT_THAT(onlyViolation(), HasSubstr("NewObjectV: null method ID"));
  EXPECT_TRUE(vm.calls().empty());
}

TEST_F(ArgumentChecksTest, ACallOnNullRaisesNullPointerException) {
  env->CallVoidMethod(nullptr, id("takeByte", "(B)V"), 1);
  EXPECT_EQ("java/lang/NullPointerException", vm.takePendingException().className());
  EXPECT_TRUE(vm.calls().empty());
}

TEST_F(ArgumentChecksTest, ConstructorsAndMethodsAreNotInterchangeable) {
  vm.defineClass("test/Other");
  env->CallVoidMethod(obj, env->GetMethodID(cls, "<init>", "()V"));
  EXPECT_THAT(onlyViolation(), HasSubstr("a constructor cannot be called with CallVoidMethodV"));
  EXPECT_EQ(nullptr, env->NewObject(cls, id("takeByte", "(B)V"), 1));
  EXPECT_THAT(onlyViolation(), HasSubstr("not a constructor"));
  const jmethodID otherCtor = env->GetMethodID(env->FindClass("test/Other"), "<init>", "()V");
  EXPECT_EQ(nullptr, env->NewObject(cls, otherCtor));
  EXPECT_THAT(onlyViolation(), HasSubstr("does not construct a test/Target"));
}

TEST_F(ArgumentChecksTest, ANullArgumentArrayIsAViolation) {
  env->CallVoidMethodA(obj, id("takeByte", "(B)V"), nullptr);
  EXPECT_THAT(onlyViolation(), HasSubstr("null argument array"));
  EXPECT_TRUE(vm.calls().empty());
}

}  // namespace
}  // namespace fakejvm::test
