// The function tables: every slot filled, and each slot the VM does not implement reporting its name.
#include <cstring>

#include "fixture.h"

namespace fakejvm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FunctionTableTest : public VmTest {};

TEST_F(FunctionTableTest, EverySlotOfTheNativeInterfaceIsFilled) {
  // All slots are pointers of one size; the first four are JNI's reserved ones.
  const std::size_t slots = sizeof(JNINativeInterface_) / sizeof(void*);
  void* table[sizeof(JNINativeInterface_) / sizeof(void*)];
  std::memcpy(table, env->functions, sizeof table);
  for (std::size_t i = 4; i < slots; ++i) EXPECT_NE(nullptr, table[i]) << "slot " << i;
  EXPECT_EQ(JNI_VERSION_10, env->GetVersion());
}

TEST_F(FunctionTableTest, UnimplementedSlotsRecordTheirNameAndReturnZero) {
  const jclass cls = env->FindClass("java/lang/String");
  const jobject obj = env->NewStringUTF("x");
  EXPECT_EQ(nullptr, env->GetStaticFieldID(cls, "value", "[B"));
  env->SetIntField(obj, nullptr, 5);
  EXPECT_EQ(0, env->GetStaticDoubleField(cls, nullptr));
  EXPECT_EQ(nullptr, env->AllocObject(cls));
  EXPECT_EQ(0, env->functions->CallNonvirtualIntMethod(env, obj, cls, nullptr, 1, 2.0, jlong{3}));
  EXPECT_EQ(0, env->CallNonvirtualIntMethod(obj, cls, nullptr, 1, 2.0, jlong{3}));
  EXPECT_EQ(nullptr, env->NewDirectByteBuffer(nullptr, 0));
  EXPECT_EQ(0, env->MonitorEnter(obj));
  EXPECT_THAT(vm.takeViolations(),
              ElementsAre(HasSubstr("unimplemented: GetStaticFieldID"), HasSubstr("unimplemented: SetIntField"),
                          HasSubstr("unimplemented: GetStaticDoubleField"), HasSubstr("unimplemented: AllocObject"),
                          HasSubstr("unimplemented: CallNonvirtualIntMethod"),
                          HasSubstr("unimplemented: CallNonvirtualIntMethodV"),
                          HasSubstr("unimplemented: NewDirectByteBuffer"), HasSubstr("unimplemented: MonitorEnter")));
  // The calls above left the stack as they found it (their parameters match jni.h): this still works.
  EXPECT_EQ(1, env->GetStringLength(static_cast<jstring>(obj)));
}

TEST_F(FunctionTableTest, TheInvocationInterfaceImplementsAllButDestroyJavaVM) {
  EXPECT_EQ(JNI_ERR, vm.javaVm()->DestroyJavaVM());
  EXPECT_THAT(onlyViolation(), HasSubstr("unimplemented: DestroyJavaVM"));
  void* penv = nullptr;
  EXPECT_EQ(JNI_OK, vm.javaVm()->AttachCurrentThreadAsDaemon(&penv, nullptr));
  EXPECT_EQ(env, penv);
}

}  // namespace
}  // namespace fakejvm::test
