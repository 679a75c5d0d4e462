// The probe library's record of what happened to it, in order: static initialisation, DllMain calls,
// static destruction. Entries made while it loads are kept in the library; entries made while it
// unloads go to a sink in the program, since the library is gone afterwards.
#pragma once

extern "C" {
void ProbeRecord(const char* event);
}
