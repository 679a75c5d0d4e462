// Object arrays, byte arrays and java/util/Vector through JNI.
#include "fixture.h"

namespace fakejvm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ArraysTest : public VmTest {
 protected:
  jclass stringClass() { return env->FindClass("java/lang/String"); }
};

TEST_F(ArraysTest, NewObjectArrayFillsEveryElementWithTheInitialOne) {
  const jstring empty = env->NewStringUTF("");
  const jobjectArray arr = env->NewObjectArray(10, stringClass(), empty);
  EXPECT_EQ(10, env->GetArrayLength(arr));
  const Object a = vm.resolve(arr);
  EXPECT_EQ("[Ljava/lang/String;", a.className());
  for (const Object& e : a.elements()) EXPECT_EQ(vm.resolve(empty), e);
  const jobjectArray nulls = env->NewObjectArray(2, stringClass(), nullptr);
  EXPECT_THAT(vm.resolve(nulls).elements(), ElementsAre(Object(), Object()));
}

TEST_F(ArraysTest, ElementsAreSetAndGotByIndex) {
  const jobjectArray arr = env->NewObjectArray(3, stringClass(), nullptr);
  env->SetObjectArrayElement(arr, 1, env->NewStringUTF("B"));
  const jobject got = env->GetObjectArrayElement(arr, 1);
  EXPECT_EQ(u"B", vm.resolve(got).chars());
  EXPECT_EQ(nullptr, env->GetObjectArrayElement(arr, 0));
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(ArraysTest, AnIndexOutsideTheArrayRaisesArrayIndexOutOfBoundsException) {
  const jobjectArray arr = env->NewObjectArray(3, stringClass(), nullptr);
  for (const jsize index : {-1, 3, 100}) {
    env->SetObjectArrayElement(arr, index, nullptr);
    EXPECT_EQ("java/lang/ArrayIndexOutOfBoundsException", vm.takePendingException().className()) << index;
    env->GetObjectArrayElement(arr, index);
    EXPECT_EQ("java/lang/ArrayIndexOutOfBoundsException", vm.takePendingException().className()) << index;
  }
}

TEST_F(ArraysTest, StoringAnElementOfAnotherClassRaisesArrayStoreException) {
  vm.defineClass("test/Thing");
  const jobjectArray arr = env->NewObjectArray(1, stringClass(), nullptr);
  env->SetObjectArrayElement(arr, 0, vm.newLocalRef(vm.newObject("test/Thing")));
  EXPECT_EQ("java/lang/ArrayStoreException", vm.takePendingException().className());
  EXPECT_THAT(vm.resolve(arr).elements(), ElementsAre(Object()));
}

TEST_F(ArraysTest, BadArgumentsOfNewObjectArrayAreViolationsOrExceptions) {
  EXPECT_EQ(nullptr, env->NewObjectArray(1, nullptr, nullptr));
  EXPECT_THAT(onlyViolation(), HasSubstr("null class"));
  vm.defineClass("test/Thing");
  env->NewObjectArray(1, stringClass(), vm.newLocalRef(vm.newObject("test/Thing")));
  EXPECT_THAT(onlyViolation(), HasSubstr("the initial element, a test/Thing, is not a java/lang/String"));
  EXPECT_EQ(nullptr, env->NewObjectArray(-1, stringClass(), nullptr));
  EXPECT_EQ("java/lang/NegativeArraySizeException", vm.takePendingException().className());
}

TEST_F(ArraysTest, ByteArrayRegionsCopyInAndOut) {
  const jbyteArray arr = env->NewByteArray(128);
  EXPECT_EQ(128, env->GetArrayLength(arr));
  std::vector<jbyte> in(128);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<jbyte>(i * 3);
  env->SetByteArrayRegion(arr, 0, 128, in.data());
  EXPECT_EQ(in, vm.resolve(arr).bytes());
  jbyte out[4] = {};
  env->GetByteArrayRegion(arr, 100, 4, out);
  EXPECT_THAT(out, ElementsAre(in[100], in[101], in[102], in[103]));
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(ArraysTest, ARegionOutsideTheByteArrayRaisesArrayIndexOutOfBoundsException) {
  const jbyteArray arr = env->NewByteArray(4);
  const jbyte buf[8] = {};
  const struct {
    jsize start;
    jsize len;
  } cases[] = {{-1, 1}, {0, 5}, {4, 1}, {1, -1}};
  for (const auto& c : cases) {
    env->SetByteArrayRegion(arr, c.start, c.len, buf);
    EXPECT_EQ("java/lang/ArrayIndexOutOfBoundsException", vm.takePendingException().className());
  }
  EXPECT_EQ(std::vector<jbyte>(4, 0), vm.resolve(arr).bytes());
}

TEST_F(ArraysTest, AnArrayOfTheWrongKindIsAViolation) {
  const jobjectArray objects = env->NewObjectArray(1, stringClass(), nullptr);
  const jbyteArray bytes = env->NewByteArray(1);
  const jbyte b = 1;
  env->SetByteArrayRegion(reinterpret_cast<jbyteArray>(objects), 0, 1, &b);
  EXPECT_THAT(onlyViolation(), HasSubstr("Array element type mismatch"));
  env->SetObjectArrayElement(reinterpret_cast<jobjectArray>(bytes), 0, nullptr);
  EXPECT_THAT(onlyViolation(), HasSubstr("Object array expected"));
  env->GetArrayLength(reinterpret_cast<jarray>(env->NewStringUTF("not an array")));
  EXPECT_THAT(onlyViolation(), HasSubstr("Non-array"));
}

TEST_F(ArraysTest, ByteArrayElementsAreLentAndCopiedBackByMode) {
  const jbyteArray arr = env->NewByteArray(2);
  jbyte* e = env->GetByteArrayElements(arr, nullptr);
  e[0] = 5;
  env->ReleaseByteArrayElements(arr, e, JNI_COMMIT);
  EXPECT_EQ(std::vector<jbyte>({5, 0}), vm.resolve(arr).bytes());
  e[1] = 6;
  env->ReleaseByteArrayElements(arr, e, JNI_ABORT);
  EXPECT_EQ(std::vector<jbyte>({5, 0}), vm.resolve(arr).bytes());
  e = env->GetByteArrayElements(arr, nullptr);
  e[1] = 7;
  env->ReleaseByteArrayElements(arr, e, 0);
  EXPECT_EQ(std::vector<jbyte>({5, 7}), vm.resolve(arr).bytes());
  EXPECT_EQ(0u, vm.outstandingPins());
}

TEST_F(ArraysTest, VectorCollectsWhatIsAdded) {
  const jclass cls = env->FindClass("java/util/Vector");
  const jobject vector = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
  const jmethodID add = env->GetMethodID(env->GetObjectClass(vector), "addElement", "(Ljava/lang/Object;)V");
  const jstring first = env->NewStringUTF("first");
  env->CallVoidMethod(vector, add, first);
  env->ExceptionCheck();
  env->CallVoidMethod(vector, add, nullptr);
  env->ExceptionCheck();
  EXPECT_THAT(vm.resolve(vector).elements(), ElementsAre(vm.resolve(first), Object()));
  EXPECT_EQ(2, env->CallIntMethod(vector, env->GetMethodID(cls, "size", "()I")));
  env->ExceptionCheck();
  env->CallObjectMethod(vector, env->GetMethodID(cls, "elementAt", "(I)Ljava/lang/Object;"), 2);
  EXPECT_EQ("java/lang/ArrayIndexOutOfBoundsException", vm.takePendingException().className());
}

}  // namespace
}  // namespace fakejvm::test
