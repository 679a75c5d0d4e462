// A static library part of the probe library with a static object of its own: its initialisation
// must also come before DllMain sees the attach.
#include "probe_events.h"

namespace {

struct StaticPartObject {
  StaticPartObject() { ProbeRecord("static-part"); }
} staticPartObject;

}  // namespace

extern "C" const char* emuprobe_static_part_name(void) { return "static-part"; }
