#include "traced_bridge_test.h"

#include <chrono>

#include "lumapi_control.h"
#include "program_folder.h"

namespace trace_config {

namespace {

constexpr char kApiClass[] = "com/Korvex/Airvane/API/eWirelessAPI";
constexpr char kNativePrefix[] = "Java_com_Korvex_Airvane_API_eWirelessAPI_";

// Record header: Type, Param1 to Param4 and TextLength, little-endian 32-bit values at 0 to 20.
void Put32(std::vector<unsigned char>& bytes, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

void PutText(std::vector<unsigned char>& bytes, size_t offset, const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[offset + 2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
    bytes[offset + 2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
  }
}

}  // namespace

std::vector<unsigned char> InRangeRecord(int32_t param1) {
  std::vector<unsigned char> bytes(24, 0);
  Put32(bytes, 0, 279);
  Put32(bytes, 4, static_cast<uint32_t>(param1));
  return bytes;
}

std::vector<unsigned char> AdaptersRecord() {
  // Payload: the number of names at 24, a value at 28, then ten name slots of 256 bytes from 32.
  std::vector<unsigned char> bytes(32 + 10 * 256, 0);
  Put32(bytes, 0, 301);
  Put32(bytes, 4, 7);
  Put32(bytes, 8, 8);
  Put32(bytes, 24, 2);
  Put32(bytes, 28, 99);
  PutText(bytes, 32, u"first adapter");
  PutText(bytes, 32 + 256, u"second adapter");
  return bytes;
}

TraceLine MessageLine(uintptr_t wparam, int recordId) {
  const int32_t address = static_cast<int32_t>(reinterpret_cast<uintptr_t>(lumapi_ctl_record_address(recordId)));
  return {"LUMAPIJ", "API Message " + std::to_string(static_cast<int32_t>(wparam)) + " - " +
                         std::to_string(address) + "."};
}

TraceLine AdaptersFailureLine() { return {"LUMAPIJ", "API Failed firing eMsg_Adapters."}; }

void TracedBridgeTest::SetUp() {
  lumapi_ctl_reset();
  vm.defineClass(kApiClass)
      .method("fire_eMsg_NetworkInRange", "(I)V")
      .method("fire_eMsg_NetworkAdapters", "(IILcom/Korvex/Airvane/API/eNetworkAdapters;)V");
  api = vm.newObject(kApiClass);
}

void TracedBridgeTest::TearDown() {
  if (open_) {
    EXPECT_EQ(0, Close());
  }
  // The event thread deletes its global reference and detaches as it ends.
  EXPECT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1; }, std::chrono::milliseconds(kGenerousMs)))
      << "an event thread is still attached";
  EXPECT_NE(0, lumapi_ctl_wait_all_freed(kGenerousMs)) << "records are still outstanding";
  lumapi_ledger ledger{};
  lumapi_ctl_ledger(&ledger);
  EXPECT_EQ(ledger.posted, ledger.freed_once) << "every posted record is handed back exactly once";
  EXPECT_EQ(0, ledger.freed_more);
  EXPECT_EQ(0, ledger.unknown_frees);
  EXPECT_EQ(0, lumapi_ctl_damaged_records());
  EXPECT_TRUE(fakejvm::NoViolations(vm));
  EXPECT_TRUE(fakejvm::NoLeakedReferences(vm));
  EXPECT_TRUE(fakejvm::NoPendingExceptions(vm));
  lumapi_ctl_reset();
}

::testing::AssertionResult TracedBridgeTest::LoadBridge(const std::string& relative, OnLoadCall onLoad) {
  const std::string path = InProgramFolder(relative);
  const ::testing::AssertionResult loaded = bridge_.Load(path);
  if (!loaded) return loaded;
  openApi_ = reinterpret_cast<SessionNative>(
      reinterpret_cast<void*>(bridge_.Export(std::string(kNativePrefix) + "eOpenApi")));
  closeApi_ = reinterpret_cast<SessionNative>(
      reinterpret_cast<void*>(bridge_.Export(std::string(kNativePrefix) + "eCloseApi")));
  if (openApi_ == nullptr || closeApi_ == nullptr) {
    return ::testing::AssertionFailure() << path << " lacks eOpenApi or eCloseApi";
  }
  if (onLoad == OnLoadCall::Call) {
    const jint version = OnLoad();
    if (version < JNI_VERSION_1_2) return ::testing::AssertionFailure() << "JNI_OnLoad returned " << version;
  }
  return ::testing::AssertionSuccess();
}

jint TracedBridgeTest::Open() {
  if (openApi_ == nullptr) return -1;
  fakejvm::NativeCall call(vm);
  const jint status = openApi_(call.env(), call.ref(api));
  open_ = true;
  return status;
}

jint TracedBridgeTest::Close() {
  if (closeApi_ == nullptr) return -1;
  open_ = false;
  fakejvm::NativeCall call(vm);
  return closeApi_(call.env(), call.ref(api));
}

int TracedBridgeTest::Dispatch(const std::vector<unsigned char>& record, uintptr_t wparam) {
  const int id = lumapi_ctl_post_event(wparam, record.data(), record.size());
  EXPECT_NE(0, id) << "the event window refused the record";
  if (id == 0) return 0;
  EXPECT_NE(0, lumapi_ctl_wait_all_freed(kGenerousMs)) << "the record was not handed back";
  EXPECT_EQ(1, lumapi_ctl_freed_count(id));
  return id;
}

size_t TracedBridgeTest::InRangeCalls() const { return vm.callsTo("fire_eMsg_NetworkInRange").size(); }

}  // namespace trace_config
