// Reading and writing the interface handle inside a Java object: through the accessors of the object's
// own class, and with every failure left pending for the caller instead of a call through a null ID.
#include <gtest/gtest.h>

#include <string>

#include "binding/jni_helpers.h"
#include "fakejvm/fakejvm.h"

namespace {

constexpr char kHandleClass[] = "com/Korvex/Airvane/API/eInterfaceHandle";

class InterfaceHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vm.defineClass(kHandleClass)
        .constructor("(I)V", fakejvm::storeArgs({"handle"}))
        .method("getInterfaceHandle", "()I", fakejvm::getter("handle"))
        .method("setInterfaceHandle", "(I)V", fakejvm::setter("handle"));
    // Any class with the accessors serves: they are looked up on the object's class.
    vm.defineClass("test/OtherHandle")
        .method("getInterfaceHandle", "()I", fakejvm::getter("value"))
        .method("setInterfaceHandle", "(I)V", fakejvm::setter("value"));
    vm.defineClass("test/NoAccessors");
    vm.defineClass("test/ThrowingHandle")
        .method("getInterfaceHandle", "()I", fakejvm::throws("java/lang/IllegalStateException", "get"))
        .method("setInterfaceHandle", "(I)V", fakejvm::throws("java/lang/IllegalStateException", "set"));
  }
  void TearDown() override {
    EXPECT_TRUE(fakejvm::NoViolations(vm));
    EXPECT_TRUE(fakejvm::NoLeakedReferences(vm));
  }

  // The class of the exception left pending on this thread (taken), or "" for none.
  std::string TakePending() {
    const fakejvm::Object pending = vm.takePendingException();
    return pending.isNull() ? std::string() : pending.className();
  }

  // An object of `className`; eInterfaceHandle has only its "(I)V" constructor.
  fakejvm::Object NewTarget(const char* className) {
    if (std::string(className) == kHandleClass) return vm.newObject(className, "(I)V", {0});
    return vm.newObject(className);
  }

  fakejvm::Vm vm;
};

struct Target {
  const char* name;
  const char* className;  // null: a null object
  const char* pending;    // exception class left pending, "" for none
};

const Target kTargets[] = {
    {"eInterfaceHandle", kHandleClass, ""},
    {"another class with the accessors", "test/OtherHandle", ""},
    {"null object", nullptr, "java/lang/NullPointerException"},
    {"class without the accessors", "test/NoAccessors", "java/lang/NoSuchMethodError"},
    {"accessor that throws", "test/ThrowingHandle", "java/lang/IllegalStateException"},
};

TEST_F(InterfaceHandleTest, ReadGivesTheAccessorsResultOrZeroWithTheFailurePending) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.name);
    fakejvm::Object object;
    if (t.className != nullptr) {
      object = NewTarget(t.className);
      object.set("handle", fakejvm::Value(0x7A5C));
      object.set("value", fakejvm::Value(-77));
    }
    jint read = -1;
    {
      fakejvm::NativeCall call(vm);
      read = ReadInterfaceHandle(call.env(), object ? call.ref(object) : nullptr);
    }
    EXPECT_EQ(t.pending, TakePending());
    const std::string className = t.className != nullptr ? t.className : "";
    const jint expected = className == kHandleClass ? 0x7A5C : className == "test/OtherHandle" ? -77 : 0;
    EXPECT_EQ(expected, read);
  }
}

TEST_F(InterfaceHandleTest, WriteStoresThroughTheSetterOrLeavesTheFailurePending) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.name);
    fakejvm::Object object;
    if (t.className != nullptr) object = NewTarget(t.className);
    vm.clearCalls();
    {
      fakejvm::NativeCall call(vm);
      WriteInterfaceHandle(call.env(), object ? call.ref(object) : nullptr, -123456);
    }
    EXPECT_EQ(t.pending, TakePending());
    const size_t setterCalls = vm.callsTo("setInterfaceHandle").size();
    const std::string className = t.className != nullptr ? t.className : "";
    if (className == kHandleClass) {
      EXPECT_EQ(fakejvm::Value(-123456), object.get("handle"));
    } else if (className == "test/OtherHandle") {
      EXPECT_EQ(fakejvm::Value(-123456), object.get("value"));
    }
    EXPECT_EQ(className == "test/ThrowingHandle" || t.pending[0] == '\0' ? 1u : 0u, setterCalls);
  }
}

// The full range of the 32-bit handle passes unchanged both ways.
TEST_F(InterfaceHandleTest, HandlesKeepEveryBit) {
  for (const jint value : {0, 1, -1, 0x7FFFFFFF, static_cast<jint>(0x80000000u), 0x01020304}) {
    const fakejvm::Object object = vm.newObject(kHandleClass, "(I)V", {value});
    jint read = 0;
    {
      fakejvm::NativeCall call(vm);
      read = ReadInterfaceHandle(call.env(), call.ref(object));
      WriteInterfaceHandle(call.env(), call.ref(object), ~value);
    }
    EXPECT_EQ(value, read);
    EXPECT_EQ(fakejvm::Value(~value), object.get("handle"));
  }
}

}  // namespace
