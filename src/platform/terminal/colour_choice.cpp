// The colour mode from the description's count and the terminals'
// announcements in the environment.
#include "platform/terminal/colour_choice.h"

#include <array>
#include <cstring>

namespace platform {
namespace {

// The part of a terminal's name before its first variant ("xterm" of
// "xterm-256color", "screen" of "screen.xterm-256color").
std::string_view familyOf(std::string_view term) {
  return term.substr(0, term.find_first_of("-."));
}

bool isSet(const VariableLookup& variable, const char* name) {
  const char* value = variable(name);
  return value != nullptr && *value != '\0';
}

struct Announcement {
  const char* variable;
  std::array<std::string_view, 3> families;  // "" where there are fewer
};

// The variables each terminal sets for the programs it runs, with the
// families of names it goes by.
constexpr std::array<Announcement, 4> kAnnouncements = {{
    {"XTERM_VERSION", {"xterm"}},
    {"VTE_VERSION", {"xterm", "vte", "gnome"}},
    {"KONSOLE_VERSION", {"xterm", "konsole"}},
    {"KITTY_WINDOW_ID", {"xterm", "kitty"}},
}};

bool announces256(std::string_view family, const VariableLookup& variable) {
  if (family.empty()) return false;
  for (const Announcement& a : kAnnouncements) {
    if (!isSet(variable, a.variable)) continue;
    for (std::string_view own : a.families)
      if (family == own) return true;
  }
  return false;
}

// COLORTERM comes from the terminal emulator. GNU screen (4.x) takes no
// direct colour and misreads it; tmux takes it whatever its pane's TERM
// says (screen* or tmux*) and shows it in what the outer terminal has.
bool announcesDirect(std::string_view family, const VariableLookup& variable) {
  const char* colorterm = variable("COLORTERM");
  if (colorterm == nullptr) return false;
  const bool direct =
      std::strstr(colorterm, "truecolor") != nullptr || std::strstr(colorterm, "24bit") != nullptr;
  return direct && (family != "screen" || isSet(variable, "TMUX"));
}

}  // namespace

ColourMode colourModeFor(std::string_view term, int describedColours,
                         const VariableLookup& variable) {
  if (describedColours < 8) return ColourMode::Monochrome;
  const std::string_view family = familyOf(term);
  if (announcesDirect(family, variable)) return ColourMode::Direct;
  if (describedColours >= 256 || announces256(family, variable)) return ColourMode::Palette256;
  return ColourMode::Ansi16;
}

}  // namespace platform
