// The stand-in service library's control interface, called in the service host through the proxy's
// control channel (lumapihost_control): what the stand-in's own control header offers a test that runs
// it in-process, for a test whose stand-in runs in the host.
#ifndef LUMAPIJ_TESTS_SERVICEHOST_REMOTE_STANDIN_H
#define LUMAPIJ_TESTS_SERVICEHOST_REMOTE_STANDIN_H

#include <stdint.h>

#include <string>
#include <vector>

namespace remote_standin {

struct Argument {
  int kind = 0;  // LUMAPI_ARG_*
  int64_t value = 0;
  bool hasText = false;
  std::u16string text;
};

struct Call {
  std::string operation;
  std::vector<Argument> arguments;
};

struct Ledger {
  int posted = -1, freedOnce = -1, neverFreed = -1, freedMore = -1, unknownFrees = -1;
};

// Each returns false (or -1) when no host answered.
bool Reset();
bool SetStatus(const std::string& operation, int status, int times);
bool SetDelay(const std::string& operation, int milliseconds);
bool SetActiveHandle(int handle, int store);
bool SetOpenInterfaceHandle(int handle);
bool SetHandleList(const std::vector<int>& handles, int reported);
bool SetStatistics(const int32_t values[6], int store);
bool SetNames(int request, const std::u16string& units);
int HandleCountGiven();
int CallCount();
bool GetCall(int index, Call* call);
std::vector<Call> Calls();
int CountCalls(const std::string& operation);
bool GetLedger(Ledger* ledger);
int WaitAllFreed(int milliseconds);
int DamagedRecords();
int PostEvent(uint64_t wparam, const std::vector<uint8_t>& record);
// A message posted by the stand-in to the window it was given (the host's), as lumapi_ctl_post_message.
int PostWindowMessage(unsigned message, uint64_t wparam, uint64_t lparam);
int OpenValue();

// The trace stand-in that the host loaded: its level and the lines it was given.
struct TraceLine {
  std::string component;
  std::string text;
};
bool SetTraceLevel(int level);
bool ClearTrace();
// Every line so far, oldest first; false when no host answered or it has no trace stand-in.
bool TraceLines(std::vector<TraceLine>* lines);

}  // namespace remote_standin

#endif  // LUMAPIJ_TESTS_SERVICEHOST_REMOTE_STANDIN_H
