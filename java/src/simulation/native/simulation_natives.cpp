// lumapisim: the natives of com.Korvex.Airvane.API.simulation.Simulation, which pass a Java program's
// choice of simulation to the stand-in service library (lumapi_simulation.h).
#include <jni.h>

#include <vector>

#include "lumapi_simulation.h"

namespace {

constexpr char kScenarioException[] = "com/Korvex/Airvane/API/simulation/ScenarioException";

void ThrowScenarioException(JNIEnv* env, const lumapi_sim_error& error, jstring source) {
  const jclass type = env->FindClass(kScenarioException);
  if (type == nullptr) return;  // NoClassDefFoundError pending
  const jmethodID constructor = env->GetMethodID(type, "<init>", "(Ljava/lang/String;Ljava/lang/String;I)V");
  if (constructor == nullptr) return;
  const jstring message = env->NewStringUTF(error.message);
  if (message == nullptr) return;
  const jobject exception = env->NewObject(type, constructor, message, source, static_cast<jint>(error.line));
  if (exception != nullptr) env->Throw(static_cast<jthrowable>(exception));
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_simulation_Simulation_nativeOn(JNIEnv* env, jclass, jlong seed,
                                                                                   jbyteArray scenario, jstring source) {
  lumapi_sim_error error{};
  int accepted = 0;
  if (scenario == nullptr) {
    accepted = lumapi_sim_on(static_cast<uint64_t>(seed), nullptr, 0, nullptr, &error);
  } else {
    const jsize length = env->GetArrayLength(scenario);
    // One byte more than the text, so that even an empty scenario is a text and not the built-in one.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    if (length > 0) env->GetByteArrayRegion(scenario, 0, length, reinterpret_cast<jbyte*>(text.data()));
    const char* name = source != nullptr ? env->GetStringUTFChars(source, nullptr) : nullptr;
    accepted = lumapi_sim_on(static_cast<uint64_t>(seed), text.data(), static_cast<size_t>(length), name, &error);
    if (name != nullptr) env->ReleaseStringUTFChars(source, name);
  }
  if (accepted == 0) ThrowScenarioException(env, error, source);
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_simulation_Simulation_nativeOff(JNIEnv*, jclass) { lumapi_sim_off(); }

JNIEXPORT jboolean JNICALL Java_com_Korvex_Airvane_API_simulation_Simulation_nativeRunning(JNIEnv*, jclass) {
  return lumapi_sim_running() != 0 ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
