#include "scenario_lines.h"

#include <string.h>

namespace lumapi_sim {

namespace {

std::string_view WithoutReturn(std::string_view content) {
  if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
  return content;
}

}  // namespace

bool TextLines::Next(ScenarioLine* line) {
  if (at_ >= text_.size()) return false;
  size_t end = text_.find('\n', at_);
  line->ended = end != std::string_view::npos;
  if (!line->ended) end = text_.size();
  const std::string_view content = WithoutReturn(text_.substr(at_, end - at_));
  at_ = end + 1;
  line->tooLong = content.size() > kMaxLineBytes;
  line->content = line->tooLong ? std::string_view() : content;
  return true;
}

bool FileLines::Fill() {
  at_ = 0;
  end_ = 0;
  if (left_ <= 0) return false;
  const size_t wanted = left_ < static_cast<int64_t>(buffer_.size()) ? static_cast<size_t>(left_) : buffer_.size();
  end_ = fread(buffer_.data(), 1, wanted, file_);
  left_ -= static_cast<int64_t>(end_);
  if (end_ < wanted && ferror(file_)) failed_ = true;
  if (end_ < wanted) left_ = 0;  // the file ended before the bytes that were checked: a shorter file
  return end_ > 0;
}

bool FileLines::Next(ScenarioLine* line) {
  line_.clear();
  line->ended = false;
  bool any = false;
  bool tooLong = false;
  for (;;) {
    if (at_ == end_ && !Fill()) break;
    any = true;
    const char* start = buffer_.data() + at_;
    const void* found = memchr(start, '\n', end_ - at_);
    const size_t length = found != nullptr ? static_cast<const char*>(found) - start : end_ - at_;
    // A line longer than the bound is not kept; its length is all that counts (a CR of its own adds one).
    if (!tooLong && line_.size() + length > kMaxLineBytes + 1) {
      tooLong = true;
      line_.clear();
    }
    if (!tooLong) line_.append(start, length);
    at_ += length;
    if (found != nullptr) {
      ++at_;
      line->ended = true;
      break;
    }
    line->ended = false;
  }
  if (!any) return false;
  const std::string_view content = WithoutReturn(line_);
  line->tooLong = tooLong || content.size() > kMaxLineBytes;
  line->content = line->tooLong ? std::string_view() : content;
  return true;
}

}  // namespace lumapi_sim
