// The lines of a scenario, from a text in memory or from a file read in blocks, each at most
// kMaxLineBytes long: a longer line is reported as such and never held whole.
#ifndef LUMAPI_SIMULATION_SCENARIO_LINES_H
#define LUMAPI_SIMULATION_SCENARIO_LINES_H

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <string_view>
#include <vector>

namespace lumapi_sim {

constexpr size_t kMaxLineBytes = 16384;

struct ScenarioLine {
  std::string_view content;  // without its line break (LF or CR LF); valid until the next line is read
  bool ended = false;        // a line break ended it (else it is the last line of the input)
  bool tooLong = false;      // longer than kMaxLineBytes; `content` is then empty
};

class ScenarioLines {
 public:
  virtual ~ScenarioLines() = default;
  // The next line; false at the end of the input.
  virtual bool Next(ScenarioLine* line) = 0;
  // Whether reading failed (the end came early).
  virtual bool Failed() const { return false; }
};

class TextLines : public ScenarioLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}
  bool Next(ScenarioLine* line) override;

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// Reads at most `limit` bytes of an open file (the caller closes it).
class FileLines : public ScenarioLines {
 public:
  FileLines(FILE* file, int64_t limit) : file_(file), left_(limit), buffer_(1 << 16) {}
  bool Next(ScenarioLine* line) override;
  bool Failed() const override { return failed_; }

 private:
  bool Fill();

  FILE* file_;
  int64_t left_;
  std::vector<char> buffer_;
  size_t at_ = 0;
  size_t end_ = 0;
  std::string line_;
  bool failed_ = false;
};

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_SCENARIO_LINES_H
