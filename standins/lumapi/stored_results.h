// What the operations with out-parameters write, as tests set it.
#ifndef LUMAPI_STANDIN_STORED_RESULTS_H
#define LUMAPI_STANDIN_STORED_RESULTS_H

#include <stdint.h>

#include <mutex>
#include <vector>

#include "service_api.h"

namespace lumapi_standin {

class StoredResults {
 public:
  void SetActiveHandle(int handle, bool store);
  void SetOpenInterfaceHandle(int handle);
  void SetHandleList(const int* handles, int count, int reportedCount);
  void SetStatistics(const int32_t values[6], bool store);
  void SetNames(int request, const uint16_t* text, int units);

  // Each writes only what was set (and, for the names, chooses the request's text; see the .cpp).
  void WriteActiveHandle(int* handle);
  void WriteOpenInterfaceHandle(int* handle);
  void WriteHandleList(int* count, int* handles);
  void WriteStatistics(StatisticsRecord* record);
  void WriteNames(WCHAR* buffer, int capacity, int status);

  // The count that the last eGetAllInterfaceHandles found behind its count pointer.
  void NoteHandleCountGiven(const int* count);
  int HandleCountGiven();

  void Reset();

 private:
  struct Names {
    bool set = false;
    std::vector<uint16_t> units;
  };
  std::mutex mutex_;
  bool storeActive_ = false;
  int activeHandle_ = 0;
  bool storeOpen_ = false;
  int openHandle_ = 0;
  std::vector<int> handles_;
  int reportedCount_ = 0;
  bool storeStatistics_ = false;
  int32_t statistics_[6] = {};
  Names names_[2];
  bool lastNamesTooSmall_ = false;
  int handleCountGiven_ = 0;
};

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_STORED_RESULTS_H
