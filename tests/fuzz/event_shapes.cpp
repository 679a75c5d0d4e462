#include "event_shapes.h"

namespace record_fuzz {

const std::vector<EventShape>& EventShapes() {
  static const std::vector<EventShape> shapes = {
      {257, "fire_eMsg_AdapterInitialized", "(ILjava/lang/String;)V"},
      {258, "fire_eMsg_AdapterResetInProgress", "(I)V"},
      {259, "fire_eMsg_BatteryMode", "(III)V"},
      {260, "fire_eMsg_BatteryStrength", "(IIII)V"},
      {261, "fire_eMsg_ChangePassword", "(II)V"},
      {262, "fire_eMsg_ConnectionInfo", "(IILcom/Korvex/Airvane/API/eConnectionInfo;)V"},
      {264, "fire_eMsg_CloseInterface", "(II)V"},
      {266, "fire_eMsg_DisableTransmitter", "(II)V"},
      {267, "fire_eMsg_EnableTransmitter", "(II)V"},
      {271, "fire_eMsg_HardwareEvent", "(II)V"},
      {272, "fire_eMsg_Logon", "(IILjava/lang/String;)V"},
      {273, "fire_eMsg_Logoff", "(II)V"},
      {274, "fire_eMsg_NetworkCapabilities", "(IILcom/Korvex/Airvane/API/eNetworkCapabilities;)V"},
      {275, "fire_eMsg_NetworkMessage", "(ILjava/lang/String;)V"},
      {276, "fire_eMsg_NetworkSpecific", "(IIILjava/lang/String;)V"},
      {277, "fire_eMsg_NetworkStatus", "(IILcom/Korvex/Airvane/API/eNetworkStatus;)V"},
      {278, "fire_eMsg_NetworkCongested", "(I)V"},
      {279, "fire_eMsg_NetworkInRange", "(I)V"},
      {280, "fire_eMsg_NetworkNoLongerCongested", "(I)V"},
      {281, "fire_eMsg_NetworkOutOfRange", "(I)V"},
      {283, "fire_eMsg_OpenInterface", "(IIILjava/lang/String;)V"},
      {285, "fire_eMsg_PacketReceived", "(II)V"},
      {286, "fire_eMsg_PacketTransmitted", "(II)V"},
      {287, "fire_eMsg_PacketReceiveFailed", "(III)V"},
      {288, "fire_eMsg_PacketTransmitFailed", "(III)V"},
      {289, "fire_eMsg_RedialAttempt", "(II)V"},
      {292, "fire_eMsg_ResumeInterface", "(II)V"},
      {293, "fire_eMsg_SetActiveInterface", "(IIII)V"},
      {295, "fire_eMsg_Shutdown", "()V"},
      {296, "fire_eMsg_SignalQuality", "(IIII)V"},
      {297, "fire_eMsg_SignalStrength", "(IIII)V"},
      {298, "fire_eMsg_SuspendInterface", "(II)V"},
      {300, "fire_eMsg_RadiusAuthentication", "(II)V"},
      {301, "fire_eMsg_NetworkAdapters", "(IILcom/Korvex/Airvane/API/eNetworkAdapters;)V"},
      {302, "fire_eMsg_RFModemStatus", "(IIBBBBIBBBBIII[B)V"},
      {303, "fire_eMsg_RFModemStatistics", "(IIIIIIIIIIJ[B)V"},
  };
  return shapes;
}

const EventShape* FindShape(uint32_t code) {
  for (const EventShape& shape : EventShapes()) {
    if (shape.code == code) return &shape;
  }
  return nullptr;
}

const std::vector<uint32_t>& CodesWithoutEvent() {
  static const std::vector<uint32_t> codes = {0, 256, 263, 265, 268, 269, 270, 282, 284, 290, 291, 294, 299, 304,
                                              0xFFFFFFFFu};
  return codes;
}

void DefineValueClasses(fakejvm::Vm& vm) {
  vm.defineClass("com/Korvex/Airvane/API/eConnectionInfo")
      .constructor("(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZZZZ)V",
                   fakejvm::storeArgs({"value", "first", "second", "text", "f1", "f2", "f3", "f4", "f5"}));
  vm.defineClass("com/Korvex/Airvane/API/eNetworkCapabilities")
      .constructor("(III)V", fakejvm::storeArgs({"a", "b", "c"}));
  vm.defineClass("com/Korvex/Airvane/API/eNetworkStatus")
      .constructor("(ZZZZ)V", fakejvm::storeArgs({"a", "b", "c", "d"}));
  vm.defineClass("com/Korvex/Airvane/API/eNetworkAdapters")
      .constructor("(II[Ljava/lang/String;)V", fakejvm::storeArgs({"count", "value", "names"}));
}

void DefineCallbacks(fakejvm::Vm& vm, const std::string& name, const std::string& superName,
                     const CallbackBody& body) {
  fakejvm::ClassBuilder api = vm.defineClass(name, superName);
  for (const EventShape& shape : EventShapes()) {
    if (body) {
      api.method(shape.callback, shape.signature,
                 [body, &shape](fakejvm::Env& env, fakejvm::Object& self, const fakejvm::Args& args) {
                   body(shape, env, self, args);
                 });
    } else {
      api.method(shape.callback, shape.signature);
    }
  }
}

void DefineApiClasses(fakejvm::Vm& vm, const CallbackBody& body) {
  DefineValueClasses(vm);
  DefineCallbacks(vm, kApiClass, "java/lang/Object", body);
}

}  // namespace record_fuzz
