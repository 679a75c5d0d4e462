#include "event_layouts.h"

namespace lumapi_sim {

namespace {

using K = FieldKind;

// Header fields under the names the simulation gives them.
constexpr RecordField Handle{"handle", K::Handle, OFFSET_PARAM1};
constexpr RecordField Result{"result", K::Int32, OFFSET_PARAM2};
constexpr RecordField Text24{"text", K::Text, OFFSET_PAYLOAD};

RecordField Param3(const char* name) { return {name, K::Int32, OFFSET_PARAM3}; }
RecordField Param4(const char* name) { return {name, K::Int32, OFFSET_PARAM4}; }

std::vector<EventLayout> MakeLayouts() {
  std::vector<EventLayout> layouts = {
      {257, "AdapterInitialized", {Handle, Text24}, HEADER_SIZE},
      {258, "AdapterResetInProgress", {Handle}, HEADER_SIZE},
      {259, "BatteryMode", {Handle, Result, Param3("mode")}, HEADER_SIZE},
      {260, "BatteryStrength", {Handle, Result, Param3("percent"), Param4("minutes")}, HEADER_SIZE},
      {261, "ChangePassword", {Result}, HEADER_SIZE},
      {262, "ConnectionInfo",
       {Handle, Result, {"value", K::Int32, 24}, {"address1", K::Ipv4, 28}, {"address2", K::Ipv4, 32},
        {"loggedon", K::Flag, 36}, {"inrange", K::Flag, 40}, {"transmitter", K::Flag, 44},
        {"congested", K::Flag, 48}, {"suspended", K::Flag, 52}, {"text", K::Text, 56}},
       56},
      {264, "CloseInterface", {Handle, Result}, HEADER_SIZE},
      {266, "DisableTransmitter", {Handle, Result}, HEADER_SIZE},
      {267, "EnableTransmitter", {Handle, Result}, HEADER_SIZE},
      {271, "HardwareEvent", {Handle, Param3("code")}, HEADER_SIZE},
      {272, "Logon", {Result, Text24}, HEADER_SIZE},
      {273, "Logoff", {Result}, HEADER_SIZE},
      {274, "NetworkCapabilities",
       {Handle, Result, {"maxpacket", K::Int32, 24}, {"bitrate", K::Int32, 28}, {"channels", K::Int32, 32}},
       36},
      {275, "NetworkMessage", {Handle, Text24}, HEADER_SIZE},
      {276, "NetworkSpecific", {Handle, Result, Param3("station"), Text24}, HEADER_SIZE},
      {277, "NetworkStatus",
       {Handle, Result, {"inrange", K::Flag, 24}, {"loggedon", K::Flag, 28}, {"transmitter", K::Flag, 32},
        {"congested", K::Flag, 36}},
       40},
      {278, "NetworkCongested", {Handle}, HEADER_SIZE},
      {279, "NetworkInRange", {Handle}, HEADER_SIZE},
      {280, "NetworkNoLongerCongested", {Handle}, HEADER_SIZE},
      {281, "NetworkOutOfRange", {Handle}, HEADER_SIZE},
      {283, "OpenInterface", {Handle, Result, Param3("position"), Text24}, HEADER_SIZE},
      {285, "PacketReceived", {Handle, Param3("bytes")}, HEADER_SIZE},
      {286, "PacketTransmitted", {Handle, Param3("bytes")}, HEADER_SIZE},
      {287, "PacketReceiveFailed", {Handle, {"reason", K::Int32, OFFSET_PARAM2}, Param3("bytes")}, HEADER_SIZE},
      {288, "PacketTransmitFailed", {Handle, {"reason", K::Int32, OFFSET_PARAM2}, Param3("bytes")}, HEADER_SIZE},
      {289, "RedialAttempt", {Handle, {"attempt", K::Int32, OFFSET_PARAM2}}, HEADER_SIZE},
      {292, "ResumeInterface", {Handle, Result}, HEADER_SIZE},
      {293, "SetActiveInterface", {Handle, Result, Param3("previous"), Param4("open")}, HEADER_SIZE},
      {295, "Shutdown", {}, HEADER_SIZE},
      {296, "SignalQuality", {Handle, Result, Param3("percent"), Param4("errors")}, HEADER_SIZE},
      {297, "SignalStrength", {Handle, Result, Param3("percent"), Param4("dbm")}, HEADER_SIZE},
      {298, "SuspendInterface", {Handle, Result}, HEADER_SIZE},
      {300, "RadiusAuthentication", {Result}, HEADER_SIZE},
      {301, "NetworkAdapters", {Result, {"count", K::Int32, 24}, {"inuse", K::Int32, 28}, {"names", K::Names, 32}},
       32},
      {302, "RFModemStatus",
       {Handle, Result, {"field24", K::Byte, 24}, {"field25", K::Byte, 25}, {"field26", K::Byte, 26},
        {"field27", K::Byte, 27}, {"field28", K::Byte, 28}, {"field29", K::Byte, 29}, {"field30", K::Byte, 30},
        {"field31", K::Byte, 31}, {"field32", K::Byte, 32}, {"field34", K::Word, 34}, {"field36", K::Word, 36},
        {"field38", K::Word, 38}, {"data", K::Data, 40}},
       168},
      {303, "RFModemStatistics",
       {Handle, Result, {"field24", K::Word, 24}, {"field26", K::Word, 26}, {"field28", K::Word, 28},
        {"field30", K::Word, 30}, {"field32", K::Word, 32}, {"field36", K::Int32, 36}, {"field40", K::Word, 40},
        {"field42", K::Word, 42}, {"field44", K::Word, 44}, {"data", K::Data, 46}},
       174},
  };
  return layouts;
}

constexpr RecordField kGenericHeader[] = {
    {"param1", K::Int32, OFFSET_PARAM1},
    {"param2", K::Int32, OFFSET_PARAM2},
    {"param3", K::Int32, OFFSET_PARAM3},
    {"param4", K::Int32, OFFSET_PARAM4},
};
constexpr RecordField kTextLength{"textlength", K::Int32, OFFSET_TEXT_LENGTH};

bool HasTextAt24(const EventLayout& layout) {
  for (const RecordField& field : layout.fields) {
    if ((field.kind == K::Text || field.kind == K::Payload) && field.offset == OFFSET_PAYLOAD) return true;
  }
  return false;
}

}  // namespace

const std::vector<EventLayout>& EventLayouts() {
  static const std::vector<EventLayout> layouts = MakeLayouts();
  return layouts;
}

const EventLayout* FindLayout(std::string_view name) {
  constexpr std::string_view kPrefix = "eMsg_";
  if (name.substr(0, kPrefix.size()) == kPrefix) name.remove_prefix(kPrefix.size());
  for (const EventLayout& layout : EventLayouts()) {
    if (name == layout.name) return &layout;
  }
  return nullptr;
}

const EventLayout* FindLayout(uint32_t code) {
  for (const EventLayout& layout : EventLayouts()) {
    if (layout.code == code) return &layout;
  }
  return nullptr;
}

const EventLayout& RawLayout() {
  static const EventLayout raw{0, nullptr, {{"payload", K::Payload, OFFSET_PAYLOAD}}, HEADER_SIZE};
  return raw;
}

const RecordField* FindField(const EventLayout& layout, std::string_view name) {
  for (const RecordField& field : layout.fields) {
    if (name == field.name) return &field;
  }
  for (const RecordField& field : kGenericHeader) {
    if (name == field.name) return &field;
  }
  if (HasTextAt24(layout) && name == kTextLength.name) return &kTextLength;
  return nullptr;
}

std::vector<const char*> FieldNames(const EventLayout& layout) {
  std::vector<const char*> names;
  for (const RecordField& field : layout.fields) names.push_back(field.name);
  for (const RecordField& field : kGenericHeader) names.push_back(field.name);
  if (HasTextAt24(layout)) names.push_back(kTextLength.name);
  return names;
}

}  // namespace lumapi_sim
