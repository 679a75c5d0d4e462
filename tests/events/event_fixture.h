// A session of the loaded bridge on the fake virtual machine, for tests of event delivery: opens it
// with eOpenApi on a fake eWirelessAPI object, posts crafted records through the stand-in service,
// waits until each has been handed back, and reads what Java received and what was traced.
//
// After every test: every posted record handed back exactly once, no JNI misuse recorded, no local
// or global reference left, no exception pending.
#ifndef TESTS_EVENTS_EVENT_FIXTURE_H
#define TESTS_EVENTS_EVENT_FIXTURE_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "bridge_harness.h"
#include "fake_api_classes.h"
#include "fakejvm/fakejvm.h"
#include "record_bytes.h"

using bridge_test::RecordBytes;
using bridge_test::TraceLine;

struct PostedRecord {
  int id = 0;
  uintptr_t wparam = 0;
  const void* address = nullptr;
};

class EventFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Defines the classes and opens the session.
  void Open(const ClassSetup& setup = ClassSetup());
  // Posts the record with a message value of its own; fails the test when the post fails.
  PostedRecord Post(const RecordBytes& record);
  // Waits until every posted record is handed back and the event thread has finished with it: no
  // exception pending, no local reference left.
  void Settle();
  void Close();

  // The callback calls the virtual machine logged (methods fire_eMsg_...), oldest first.
  std::vector<fakejvm::CallRecord> CallbackCalls() const;
  // Constructor calls of `className`.
  std::vector<fakejvm::CallRecord> ConstructorCalls(const std::string& className) const;
  static std::vector<TraceLine> TraceLines() { return bridge_test::TraceLines(); }
  // The line traced for every dispatched record: "API Message <message> - <address>."
  static TraceLine MessageLine(const PostedRecord& posted) { return bridge_test::MessageLine(posted.wparam, posted.id); }
  static TraceLine FailureLine(const std::string& text) { return bridge_test::FailureLine(text); }

  fakejvm::Vm vm_;
  fakejvm::Object api_;

 private:
  bool open_ = false;
  uintptr_t nextMessage_ = 1;
  std::vector<PostedRecord> posted_;
};

#endif  // TESTS_EVENTS_EVENT_FIXTURE_H
