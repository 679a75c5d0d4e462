// The Java classes the bridge reaches, defined in the fake virtual machine: eWirelessAPI with all 36
// callbacks (each only logged by the virtual machine, with its arguments), the value classes, the handle
// class and a statistics class; and a text of what Java was told, comparable from run to run.
#ifndef TESTS_SIMULATION_FAKE_API_H
#define TESTS_SIMULATION_FAKE_API_H

#include <string>
#include <vector>

#include "fakejvm/fakejvm.h"

constexpr char kApiClassName[] = "com/Korvex/Airvane/API/eWirelessAPI";
constexpr char kHandleClassName[] = "com/Korvex/Airvane/API/eInterfaceHandle";
constexpr char kStatisticsClassName[] = "com/Korvex/Airvane/API/eStatistics";

void DefineApiClasses(fakejvm::Vm& vm);

// One line per callback called and per value object built, in order: "fire_eMsg_Logon(I:0, I:0,
// \"dispatcher\")"; objects are shown by their class and properties, never by their identity.
std::vector<std::string> WhatJavaWasTold(const fakejvm::Vm& vm);

#endif  // TESTS_SIMULATION_FAKE_API_H
