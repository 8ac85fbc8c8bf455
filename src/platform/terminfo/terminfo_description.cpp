// Terminal descriptions through terminfo: loading one without a terminal,
// reading its capabilities, and filling in parameters with terminfo's own
// expansion, so that the bytes are those the description means.
#include "platform/terminfo/terminfo_description.h"

#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

// Padding is "$<", digits with a decimal point, '*' or '/' among them, and
// ">"; anything else that starts with "$<" is text.
std::string withoutPadding(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t end = text.compare(i, 2, "$<") == 0 ? text.find('>', i) : std::string::npos;
    const bool padding = end != std::string::npos && end > i + 2 &&
                         text.find_first_not_of("0123456789.*/", i + 2) == end;
    if (padding) i = end;
    else out += text[i];
  }
  return out;
}

DescriptionReader::DescriptionReader(const std::string& termName) : saved_(cur_term) {
  const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  int error = 0;
  if (fd >= 0 && setupterm(termName.c_str(), fd, &error) == 0) loaded_ = cur_term;  // 0: OK
  if (fd >= 0) ::close(fd);
}

DescriptionReader::~DescriptionReader() {
  if (loaded_ == nullptr || loaded_ == saved_) return;
  set_curterm(saved_);
  del_curterm(loaded_);
}

std::string capabilityText(const std::string& capability) {
  const char* value = tigetstr(capability.c_str());
  if (value == nullptr || value == reinterpret_cast<const char*>(static_cast<intptr_t>(-1))) return {};
  return value;
}

bool capabilityFlag(const std::string& capability) { return tigetflag(capability.c_str()) > 0; }

std::string withParameters(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  const char* filled = tiparm(capability.c_str(), first, second);
  return filled != nullptr ? withoutPadding(filled) : std::string();
}

}  // namespace platform
