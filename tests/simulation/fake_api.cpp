#include "fake_api.h"

namespace {

struct Callback {
  const char* name;
  const char* signature;
};

// The callbacks of the event catalogue, by name and JNI signature.
const Callback kCallbacks[] = {
    {"fire_eMsg_AdapterInitialized", "(ILjava/lang/String;)V"},
    {"fire_eMsg_AdapterResetInProgress", "(I)V"},
    {"fire_eMsg_BatteryMode", "(III)V"},
    {"fire_eMsg_BatteryStrength", "(IIII)V"},
    {"fire_eMsg_ChangePassword", "(II)V"},
    {"fire_eMsg_ConnectionInfo", "(IILcom/Korvex/Airvane/API/eConnectionInfo;)V"},
    {"fire_eMsg_CloseInterface", "(II)V"},
    {"fire_eMsg_DisableTransmitter", "(II)V"},
    {"fire_eMsg_EnableTransmitter", "(II)V"},
    {"fire_eMsg_HardwareEvent", "(II)V"},
    {"fire_eMsg_Logon", "(IILjava/lang/String;)V"},
    {"fire_eMsg_Logoff", "(II)V"},
    {"fire_eMsg_NetworkCapabilities", "(IILcom/Korvex/Airvane/API/eNetworkCapabilities;)V"},
    {"fire_eMsg_NetworkMessage", "(ILjava/lang/String;)V"},
    {"fire_eMsg_NetworkSpecific", "(IIILjava/lang/String;)V"},
    {"fire_eMsg_NetworkStatus", "(IILcom/Korvex/Airvane/API/eNetworkStatus;)V"},
    {"fire_eMsg_NetworkCongested", "(I)V"},
    {"fire_eMsg_NetworkInRange", "(I)V"},
    {"fire_eMsg_NetworkNoLongerCongested", "(I)V"},
    {"fire_eMsg_NetworkOutOfRange", "(I)V"},
    {"fire_eMsg_OpenInterface", "(IIILjava/lang/String;)V"},
    {"fire_eMsg_PacketReceived", "(II)V"},
    {"fire_eMsg_PacketTransmitted", "(II)V"},
    {"fire_eMsg_PacketReceiveFailed", "(III)V"},
    {"fire_eMsg_PacketTransmitFailed", "(III)V"},
    {"fire_eMsg_RedialAttempt", "(II)V"},
    {"fire_eMsg_ResumeInterface", "(II)V"},
    {"fire_eMsg_SetActiveInterface", "(IIII)V"},
    {"fire_eMsg_Shutdown", "()V"},
    {"fire_eMsg_SignalQuality", "(IIII)V"},
    {"fire_eMsg_SignalStrength", "(IIII)V"},
    {"fire_eMsg_SuspendInterface", "(II)V"},
    {"fire_eMsg_RadiusAuthentication", "(II)V"},
    {"fire_eMsg_NetworkAdapters", "(IILcom/Korvex/Airvane/API/eNetworkAdapters;)V"},
    {"fire_eMsg_RFModemStatus", "(IIBBBBIBBBBIII[B)V"},
    {"fire_eMsg_RFModemStatistics", "(IIIIIIIIIIJ[B)V"},
};

std::string Describe(const fakejvm::Object& object);

std::string Describe(const fakejvm::Value& value) {
  return value.isObject() ? Describe(value.asObject()) : value.describe();
}

std::string Describe(const fakejvm::Object& object) {
  if (object.isNull()) return "null";
  if (object.isString()) return "\"" + object.utf8() + "\"";
  const std::string name = object.className();
  if (name == "[B") {
    std::string bytes = "[B";
    for (jbyte byte : object.bytes()) bytes += " " + std::to_string(byte);
    return bytes;
  }
  if (name[0] == '[') {
    std::string elements = "[";
    for (const fakejvm::Object& element : object.elements()) elements += " " + Describe(element);
    return elements + " ]";
  }
  std::string text = name + "{";
  for (const std::string& property : object.propertyNames()) {
    text += " " + property + "=" + Describe(object.get(property));
  }
  return text + " }";
}

}  // namespace

void DefineApiClasses(fakejvm::Vm& vm) {
  fakejvm::ClassBuilder api = vm.defineClass(kApiClassName);
  for (const Callback& callback : kCallbacks) api.method(callback.name, callback.signature);
  vm.defineClass("com/Korvex/Airvane/API/eConnectionInfo")
      .constructor("(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZZZZ)V",
                   fakejvm::storeArgs({"value", "address1", "address2", "text", "flag1", "flag2", "flag3",
                                       "flag4", "flag5"}));
  vm.defineClass("com/Korvex/Airvane/API/eNetworkCapabilities")
      .constructor("(III)V", fakejvm::storeArgs({"value1", "value2", "value3"}));
  vm.defineClass("com/Korvex/Airvane/API/eNetworkStatus")
      .constructor("(ZZZZ)V", fakejvm::storeArgs({"flag1", "flag2", "flag3", "flag4"}));
  vm.defineClass("com/Korvex/Airvane/API/eNetworkAdapters")
      .constructor("(II[Ljava/lang/String;)V", fakejvm::storeArgs({"count", "value", "names"}));
  vm.defineClass(kHandleClassName)
      .constructor("(I)V", fakejvm::storeArgs({"handle"}))
      .method("getInterfaceHandle", "()I", fakejvm::getter("handle"))
      .method("setInterfaceHandle", "(I)V", fakejvm::setter("handle"));
  fakejvm::ClassBuilder statistics = vm.defineClass(kStatisticsClassName);
  for (const char* field : {"Bytes_sent", "Bytes_received", "Pkts_sent", "Pkts_received", "Reserved1", "ConnectTime"}) {
    statistics.method(std::string("set") + field, "(I)V", fakejvm::setter(field));
  }
}

std::vector<std::string> WhatJavaWasTold(const fakejvm::Vm& vm) {
  std::vector<std::string> told;
  for (const fakejvm::CallRecord& call : vm.calls()) {
    const bool callback = call.method.compare(0, 10, "fire_eMsg_") == 0;
    const bool valueObject = call.method == "<init>" && call.className != kHandleClassName;
    if (!callback && !valueObject) continue;
    std::string line = (callback ? call.method : call.className + ".<init>") + "(";
    for (size_t i = 0; i < call.args.size(); ++i) line += (i == 0 ? "" : ", ") + Describe(call.args[i]);
    told.push_back(line + ")");
  }
  return told;
}
