// The example scenario of the documentation (docs/examples/delivery-round.scenario), found through the
// environment variable LUMAPIJ_SCENARIO_EXAMPLE that the build sets.
#ifndef TESTS_SIMULATION_SCENARIO_EXAMPLES_H
#define TESTS_SIMULATION_SCENARIO_EXAMPLES_H

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadFileText(const char* path) {
  if (path == nullptr) return std::string();
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Empty when the variable is not set or the file cannot be read.
inline std::string ExampleScenario() { return ReadFileText(std::getenv("LUMAPIJ_SCENARIO_EXAMPLE")); }

#endif  // TESTS_SIMULATION_SCENARIO_EXAMPLES_H
