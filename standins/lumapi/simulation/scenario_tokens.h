// The words of one scenario line: bare words, quoted texts and field=value pairs; '#' starts a comment.
#ifndef LUMAPI_SIMULATION_SCENARIO_TOKENS_H
#define LUMAPI_SIMULATION_SCENARIO_TOKENS_H

#include <string>
#include <string_view>
#include <vector>

namespace lumapi_sim {

struct Token {
  std::string key;  // before '=', empty for a word without one
  bool hasKey = false;
  std::string value;  // escapes of a quoted value resolved; UTF-8 as the line has it
  bool quoted = false;
};

// Splits `line` into tokens; false with `error` set when a quote is not closed, an escape is unknown or
// the line holds a control character.
bool Tokenize(std::string_view line, std::vector<Token>* tokens, std::string* error);

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_SCENARIO_TOKENS_H
