// The mouse reporting modes of xterm's protocol: 1000 reports a button's
// press and release and the wheel, 1006 puts them in the SGR form. A
// terminal that lacks 1006 sends the X10 form, which the decoder reads too.
#include "platform/mouse_reporting.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>

#include <curses.h>
#include <term.h>

namespace platform {
namespace {

// Terminal names (up to the first '-') of the families that speak the
// protocol, for descriptions that do not say so.
constexpr std::array<std::string_view, 19> kMouseFamilies = {
    "xterm",  "tmux",  "screen", "rxvt",    "urxvt",  "alacritty", "kitty",
    "foot",   "st",    "putty",  "gnome",   "konsole", "vte",      "wezterm",
    "mintty", "iterm2", "contour", "mlterm", "terminology"};

bool hasString(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(static_cast<intptr_t>(-1)) &&
         *value != '\0';
}

}  // namespace

bool mouseReportingWanted(std::string_view termName, bool described, const char* quillMouse) {
  if (quillMouse != nullptr && std::strcmp(quillMouse, "0") == 0) return false;
  if (described) return true;
  const std::string_view family = termName.substr(0, termName.find('-'));
  for (std::string_view known : kMouseFamilies)
    if (family == known) return true;
  return false;
}

bool loadedDescriptionHasMouse() { return hasString("kmous") || hasString("XM"); }

// Read without a terminal, with the description current before put back.
bool descriptionHasMouse(const std::string& termName) {
  if (termName.empty()) return false;
  TERMINAL* const saved = cur_term;
  const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  int error = 0;
  bool has = false;
  if (fd >= 0 && setupterm(termName.c_str(), fd, &error) == 0) {
    has = loadedDescriptionHasMouse();
    TERMINAL* const loaded = cur_term;
    if (loaded != saved) {
      set_curterm(saved);
      del_curterm(loaded);
    }
  }
  if (fd >= 0) ::close(fd);
  return has;
}

std::string mouseReportingOn() { return "\x1b[?1000h\x1b[?1006h"; }
std::string mouseReportingOff() { return "\x1b[?1006l\x1b[?1000l"; }

}  // namespace platform
