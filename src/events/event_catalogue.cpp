#include "event_catalogue.h"

#include "event_cases.h"

#include <iterator>

namespace {

#define FAILURE_TEXT(event) "API Failed firing " event "."
#define PLAIN(code, name, span, signature, ...) \
  {code, "eMsg_" name, "fire_eMsg_" name, signature, FAILURE_TEXT("eMsg_" name), CallPlainEvent, {__VA_ARGS__}, span},
#define BUILT(code, name, failure, span, signature, builder) \
  {code, "eMsg_" name, "fire_eMsg_" name, signature, FAILURE_TEXT(failure), builder, {}, span},

const EventCase kCases[] = {LUMAPIJ_EVENT_CASES(PLAIN, BUILT)};

#undef BUILT
#undef PLAIN
#undef FAILURE_TEXT

constexpr uint32_t kFirstCode = 257;
constexpr uint32_t kLastCode = 303;

}  // namespace

const EventCase* EventCases(size_t* count) {
  *count = std::size(kCases);
  return kCases;
}

const EventCase* FindEventCase(uint32_t code) {
  if (code < kFirstCode || code > kLastCode) return nullptr;
  // The codes lie in a small range, so the index is a plain array built once.
  static const struct Index {
    const EventCase* byCode[kLastCode - kFirstCode + 1] = {};
    Index() {
      for (const EventCase& c : kCases) byCode[c.code - kFirstCode] = &c;
    }
  } index;
  return index.byCode[code - kFirstCode];
}
