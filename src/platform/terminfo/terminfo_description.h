// Terminal descriptions through terminfo: one description read without a
// terminal, its string and flag capabilities, and parameterised strings
// with their parameters filled in, as the terminal is to receive them.
#pragma once

#include <string>

struct term;  // terminfo's TERMINAL, kept out of this header with its macros

namespace platform {

// Loads a named description for reading and makes the one current before
// current again when it goes (so several can be read in turn).
class DescriptionReader {
 public:
  explicit DescriptionReader(const std::string& termName);
  ~DescriptionReader();
  DescriptionReader(const DescriptionReader&) = delete;
  DescriptionReader& operator=(const DescriptionReader&) = delete;

  bool loaded() const { return loaded_ != nullptr; }

 private:
  term* saved_;
  term* loaded_ = nullptr;
};

// A string capability of the description loaded now; empty when absent or
// not a string.
std::string capabilityText(const std::string& capability);
// A flag capability of the description loaded now.
bool capabilityFlag(const std::string& capability);

// A parameterised capability with its numeric parameters filled in and any
// padding ("$<5>") left out: the bytes go to a terminal on a fast line.
std::string withParameters(const std::string& capability, int first, int second = 0);
// A capability without its padding, for one sent as it is.
std::string withoutPadding(const std::string& capability);

}  // namespace platform
