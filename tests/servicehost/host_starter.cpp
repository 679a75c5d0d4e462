// A program that loads the proxy, starts a host with the stand-in service (the folder above its own)
// and writes the host's process id into the file its argument names, then waits to be killed: the
// process whose end the host must not outlive (host_lifetime_test.cpp). With --sleep it only lives a
// minute: another program started beside the proxy, inheriting what it can.
#include <stdio.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/module_paths.h"
#include "service/service_api.h"
#include "service_host_control.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (std::string(argv[1]) == "--sleep") {
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 0;
  }
  const std::string folder = servicehost::JoinPath(servicehost::ProgramFolder(), "..");
  lumapihost_set_service_folder(folder.c_str());
  if (eGetSignalQuality(1) == BRIDGE_STATUS_SERVICE_HOST_ENDED) return 3;
  const std::string partial = std::string(argv[1]) + ".part";
  FILE* file = fopen(partial.c_str(), "w");
  if (file == nullptr) return 4;
  fprintf(file, "%lu\n", lumapihost_process_id());
  fclose(file);
  // Renamed when complete: the test never reads half a number.
  if (rename(partial.c_str(), argv[1]) != 0) return 5;
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
