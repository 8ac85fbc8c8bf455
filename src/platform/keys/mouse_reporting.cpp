// The mouse reporting modes of xterm's protocol: 1000 reports a button's
// press and release and the wheel, 1006 puts them in the SGR form. A
// terminal that lacks 1006 sends the X10 form, which the decoder reads too.
#include "platform/keys/mouse_reporting.h"

#include <array>
#include <cstring>

#include "platform/terminfo/terminfo_description.h"

namespace platform {
namespace {

// Terminal names (up to the first '-') of the families that speak the
// protocol, for descriptions that do not say so.
constexpr std::array<std::string_view, 19> kMouseFamilies = {
    "xterm",  "tmux",  "screen", "rxvt",    "urxvt",  "alacritty", "kitty",
    "foot",   "st",    "putty",  "gnome",   "konsole", "vte",      "wezterm",
    "mintty", "iterm2", "contour", "mlterm", "terminology"};

bool hasString(const char* name) { return !capabilityText(name).empty(); }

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

bool descriptionHasMouse(const std::string& termName) {
  if (termName.empty()) return false;
  const DescriptionReader description(termName);
  return description.loaded() && loadedDescriptionHasMouse();
}

std::string mouseReportingOn() { return "\x1b[?1000h\x1b[?1006h"; }
std::string mouseReportingOff() { return "\x1b[?1006l\x1b[?1000l"; }

}  // namespace platform
