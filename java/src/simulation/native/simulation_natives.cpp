// lumapisim: the natives of com.Korvex.Airvane.API.simulation.Simulation, which pass a Java program's
// choice of simulation to the simulated service (lumapi_simulation.h), reached as service_binding.h says.
#include <jni.h>

#include <string>
#include <vector>

#include "service_binding.h"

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

void ThrowIllegalState(JNIEnv* env, const char* message) {
  const jclass type = env->FindClass("java/lang/IllegalStateException");
  if (type != nullptr) env->ThrowNew(type, message);
}

// The simulation's control functions; null with IllegalStateException pending before they are bound.
const SimulationEntries* Entries(JNIEnv* env) {
  const SimulationEntries* entries = BoundSimulation();
  if (entries == nullptr) ThrowIllegalState(env, "the simulated service is not bound yet");
  return entries;
}

// A Java string as UTF-8 (standard, not the JVM's modified form), so that a file name outside the BMP
// reaches the file system as it is. False with an exception pending when it cannot be read.
bool Utf8(JNIEnv* env, jstring text, std::string* out) {
  const jsize length = env->GetStringLength(text);
  std::vector<jchar> units(static_cast<size_t>(length));
  if (length > 0) env->GetStringRegion(text, 0, length, units.data());
  if (env->ExceptionCheck()) return false;
  out->clear();
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t code = units[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out->push_back(static_cast<char>(0xC0 | code >> 6));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | code >> 12));
      out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | code >> 18));
      out->push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return true;
}

jstring Utf8String(JNIEnv* env, const std::string& text) { return env->NewStringUTF(text.c_str()); }

}  // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_com_Korvex_Airvane_API_simulation_Simulation_nativeBind(JNIEnv* env, jclass,
                                                                                       jstring serviceFile) {
  std::string file;
  if (serviceFile != nullptr && !Utf8(env, serviceFile, &file)) return nullptr;
  const std::string why = BindSimulation(file);
  return why.empty() ? nullptr : Utf8String(env, why);
}

JNIEXPORT jstring JNICALL Java_com_Korvex_Airvane_API_simulation_Simulation_nativeBridgeService(JNIEnv* env, jclass) {
  return Utf8String(env, BridgeServiceFile());
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_simulation_Simulation_nativeOn(JNIEnv* env, jclass, jlong seed,
                                                                                   jbyteArray scenario, jstring source) {
  const SimulationEntries* entries = Entries(env);
  if (entries == nullptr) return;
  lumapi_sim_error error{};
  int accepted = 0;
  if (scenario == nullptr) {
    accepted = entries->on(static_cast<uint64_t>(seed), nullptr, 0, nullptr, &error);
  } else {
    const jsize length = env->GetArrayLength(scenario);
    // One byte more than the text, so that even an empty scenario is a text and not the built-in one.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    if (length > 0) env->GetByteArrayRegion(scenario, 0, length, reinterpret_cast<jbyte*>(text.data()));
    std::string name;
    if (source != nullptr && !Utf8(env, source, &name)) return;
    accepted = entries->on(static_cast<uint64_t>(seed), text.data(), static_cast<size_t>(length),
                           source != nullptr ? name.c_str() : nullptr, &error);
  }
  if (accepted == 0) ThrowScenarioException(env, error, source);
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_simulation_Simulation_nativeOnFile(JNIEnv* env, jclass, jlong seed,
                                                                                       jstring path, jstring source) {
  const SimulationEntries* entries = Entries(env);
  if (entries == nullptr) return;
  std::string file;
  std::string name;
  if (!Utf8(env, path, &file) || !Utf8(env, source, &name)) return;
  lumapi_sim_error error{};
  if (entries->onFileAs(static_cast<uint64_t>(seed), file.c_str(), name.c_str(), &error) == 0) {
    ThrowScenarioException(env, error, source);
  }
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_simulation_Simulation_nativeOff(JNIEnv* env, jclass) {
  const SimulationEntries* entries = Entries(env);
  if (entries != nullptr) entries->off();
}

JNIEXPORT jboolean JNICALL Java_com_Korvex_Airvane_API_simulation_Simulation_nativeRunning(JNIEnv* env, jclass) {
  const SimulationEntries* entries = Entries(env);
  return entries != nullptr && entries->running() != 0 ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
