// Natives whose arguments include strings: each is copied into a wide text, the service is called once,
// and its status is returned. A null string, or one that cannot be copied, stops the native before the
// service is called, with the exception pending.
#include <jni.h>
#include <windows.h>

#include "java_string.h"
#include "native_arguments.h"
#include "service/service_api.h"

namespace {

constexpr bool kNullIfEmpty = true;
constexpr bool kAlways = false;

bool ToWide(JNIEnv* env, jstring string, const char* parameter, bool nullIfEmpty, WideText* text) {
  if (!RequireNonNull(env, string, parameter)) return false;
  *text = JavaStringToWide(env, string, nullIfEmpty);
  return text->ok();
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eChangePassword(JNIEnv* env, jobject,
                                                                                          jstring oldPassword,
                                                                                          jstring newPassword) {
  WideText oldText, newText;
  if (!ToWide(env, oldPassword, "oldPassword", kAlways, &oldText) ||
      !ToWide(env, newPassword, "newPassword", kAlways, &newText)) {
    return 0;
  }
  return eChangePassword(oldText.get(), newText.get());
}

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eAuthenticate(JNIEnv* env, jobject,
                                                                                        jstring user,
                                                                                        jstring password) {
  WideText userText, passwordText;
  if (!ToWide(env, user, "user", kNullIfEmpty, &userText) ||
      !ToWide(env, password, "password", kNullIfEmpty, &passwordText)) {
    return 0;
  }
  return eAuthenticate(userText.get(), passwordText.get());
}

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eUseAdapter(JNIEnv* env, jobject,
                                                                                      jobject handleObject,
                                                                                      jstring adapter) {
  if (!RequireNonNull(env, handleObject, "handle")) return 0;
  WideText text;
  if (!ToWide(env, adapter, "adapter", kNullIfEmpty, &text)) return 0;
  jint handle = 0;
  if (!ReadHandleArgument(env, handleObject, "handle", &handle)) return 0;
  return eUseAdapter(handle, text.get());
}

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eOpenInterface(JNIEnv* env, jobject,
                                                                                         jstring connection,
                                                                                         jstring interfaceName,
                                                                                         jobject handleObject) {
  WideText connectionText, interfaceText;
  if (!ToWide(env, connection, "connection", kNullIfEmpty, &connectionText) ||
      !ToWide(env, interfaceName, "interfaceName", kNullIfEmpty, &interfaceText) ||
      !RequireNonNull(env, handleObject, "newHandle")) {
    return 0;
  }
  int handle = 0;
  const int status = eOpenInterface(connectionText.get(), interfaceText.get(), &handle);
  if (status == STATUS_SUCCESS) WriteInterfaceHandle(env, handleObject, handle);
  return status;
}

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eLogon(JNIEnv* env, jobject,
                                                                                 jstring user, jstring password,
                                                                                 jstring third, jstring fourth) {
  WideText texts[4];
  const jstring strings[4] = {user, password, third, fourth};
  const char* const names[4] = {"user", "password", "third", "fourth"};
  for (int i = 0; i < 4; ++i) {
    if (!ToWide(env, strings[i], names[i], kNullIfEmpty, &texts[i])) return 0;
  }
  return eLogon(texts[0].get(), texts[1].get(), texts[2].get(), texts[3].get());
}
