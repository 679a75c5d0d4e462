// Reading the values of a scenario line: numbers, durations and the value of each kind of field.
#ifndef LUMAPI_SIMULATION_SCENARIO_VALUES_H
#define LUMAPI_SIMULATION_SCENARIO_VALUES_H

#include <stdint.h>

#include <string>
#include <string_view>

#include "event_record.h"
#include "scenario_tokens.h"

namespace lumapi_sim {

// A decimal or 0x-hexadecimal integer with an optional '-', within [low, high].
bool ParseInteger(std::string_view text, int64_t low, int64_t high, int64_t* value, std::string* error);
// Milliseconds: "250", "250ms", "2s", "1.5s" (at most three decimals), within [0, maxMs].
bool ParseDuration(std::string_view text, int64_t maxMs, int64_t* ms, std::string* error);
// The value of `field` from a token's value.
bool ParseFieldValue(const RecordField& field, const Token& token, FieldValue* value, std::string* error);

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_SCENARIO_VALUES_H
