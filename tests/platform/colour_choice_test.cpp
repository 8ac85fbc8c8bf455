// The colour mode from the terminal's name, its description's count of
// colours and what the environment announces.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/terminal/colour_choice.h"

namespace platform {
namespace {

// Runs a table of terminals through colourModeFor and compares the mode it chooses with the one
// the row expects. A row gives the terminal's name, the count of colours and a small map that
// plays the environment; the loop wraps the map in a lookup function, so what a row announces does
// not depend on the shell that runs the test. Both modes pass through modeName before they are
// compared, so a mismatch reads as "16 colours" against "256 colours" and not as bare numbers.
const char* modeName(ColourMode mode) {
  switch (mode) {
    case ColourMode::Monochrome: return "monochrome";
    case ColourMode::Ansi16: return "16 colours";
    case ColourMode::Palette256: return "256 colours";
    case ColourMode::Direct: return "direct colour";
  }
  // Reached by a value that none of the cases names; two such values would compare equal as text.
  return "?";
}

struct ChoiceCase {
  const char* what;
  const char* term;
  int colours;  // the description's; -1 where it has none
  // A name left out counts as unset, one mapped to "" as set but empty. The "empty variable" row
  // expects the empty one to raise nothing.
  std::map<std::string, std::string> variables;
  ColourMode mode;
};

// With a count of 8, XTERM_VERSION lifts "xterm" to 256 colours but leaves "screen" at 16, since a
// program inside GNU screen can inherit the variable from the terminal around it. COLORTERM
// follows the same idea: "truecolor" gives direct colour under tmux's name, or under "screen" when
// TMUX is set, but not under "screen" alone. A count of 88 falls back to 16 colours, and -1 stays
// monochrome whatever is announced.
TEST(ColourChoice, AnAnnouncementRaisesTheCountOnlyUnderItsOwnTerminalsName) {
  const std::vector<ChoiceCase> cases = {
      {"xterm's own description", "xterm", 8, {}, ColourMode::Ansi16},
      {"xterm announcing itself", "xterm", 8, {{"XTERM_VERSION", "XTerm(390)"}},
       ColourMode::Palette256},
      {"an xterm variant", "xterm-color", 8, {{"XTERM_VERSION", "XTerm(390)"}},
       ColourMode::Palette256},
      {"GNU screen inside xterm", "screen", 8, {{"XTERM_VERSION", "XTerm(390)"}},
       ColourMode::Ansi16},
      {"GNU screen's xterm flavour", "screen.xterm-new", 8, {{"XTERM_VERSION", "XTerm(390)"}},
       ColourMode::Ansi16},
      {"tmux inside xterm", "tmux", 8, {{"XTERM_VERSION", "XTerm(390)"}, {"TMUX", "/tmp/t,1,0"}},
       ColourMode::Ansi16},
      {"tmux's own 256", "tmux-256color", 256, {{"XTERM_VERSION", "XTerm(390)"}},
       ColourMode::Palette256},
      {"a name that only starts like xterm", "xtermish", 8, {{"XTERM_VERSION", "XTerm(390)"}},
       ColourMode::Ansi16},
      {"empty variable", "xterm", 8, {{"XTERM_VERSION", ""}}, ColourMode::Ansi16},
      {"VTE under xterm", "xterm", 8, {{"VTE_VERSION", "7600"}}, ColourMode::Palette256},
      {"VTE under its own name", "vte", 8, {{"VTE_VERSION", "7600"}}, ColourMode::Palette256},
      {"VTE under gnome", "gnome", 8, {{"VTE_VERSION", "7600"}}, ColourMode::Palette256},
      {"VTE's variable in the Linux console", "linux", 8, {{"VTE_VERSION", "7600"}},
       ColourMode::Ansi16},
      {"konsole", "konsole", 8, {{"KONSOLE_VERSION", "230800"}}, ColourMode::Palette256},
      {"konsole's variable under GNU screen", "screen", 8, {{"KONSOLE_VERSION", "230800"}},
       ColourMode::Ansi16},
      {"kitty", "xterm", 8, {{"KITTY_WINDOW_ID", "1"}}, ColourMode::Palette256},
      {"kitty's variable under rxvt", "rxvt", 8, {{"KITTY_WINDOW_ID", "1"}}, ColourMode::Ansi16},
      {"mlterm, which announces nothing of these", "xterm", 8, {{"MLTERM", "3.9.3"}},
       ColourMode::Ansi16},
      {"a description of 16", "xterm-16color", 16, {}, ColourMode::Ansi16},
      {"a description of 88", "rxvt-unicode", 88, {}, ColourMode::Ansi16},
      {"a description of 256", "xterm-256color", 256, {}, ColourMode::Palette256},
      {"truecolor", "xterm-256color", 256, {{"COLORTERM", "truecolor"}}, ColourMode::Direct},
      {"24bit on 8 colours", "xterm", 8, {{"COLORTERM", "24bit"}}, ColourMode::Direct},
      {"another COLORTERM", "rxvt", 8, {{"COLORTERM", "rxvt-xpm"}}, ColourMode::Ansi16},
      {"truecolor inherited into GNU screen", "screen", 8, {{"COLORTERM", "truecolor"}},
       ColourMode::Ansi16},
      {"truecolor into GNU screen's 256", "screen-256color", 256, {{"COLORTERM", "truecolor"}},
       ColourMode::Palette256},
      {"truecolor in tmux under screen's name", "screen", 8,
       {{"COLORTERM", "truecolor"}, {"TMUX", "/tmp/t,1,0"}}, ColourMode::Direct},
      {"truecolor in tmux", "tmux-256color", 256, {{"COLORTERM", "truecolor"}},
       ColourMode::Direct},
      {"no colours described", "vt100", -1, {{"COLORTERM", "truecolor"}},
       ColourMode::Monochrome},
      {"xterm's monochrome description", "xterm-mono", -1, {{"XTERM_VERSION", "XTerm(390)"}},
       ColourMode::Monochrome},
      {"no name at all", "", 8, {{"XTERM_VERSION", "XTerm(390)"}}, ColourMode::Ansi16},
  };
  for (const ChoiceCase& c : cases) {
    // Answers as getenv does, with nullptr for an unset name. The pointer reaches into the row's
    // own map, which outlives the call.
    const VariableLookup variable = [&c](const char* name) -> const char* {
      const auto it = c.variables.find(name);
      return it == c.variables.end() ? nullptr : it->second.c_str();
    };
    EXPECT_STREQ(modeName(colourModeFor(c.term, c.colours, variable)), modeName(c.mode))
        << c.what << ": TERM=" << c.term << ", " << c.colours << " colours described";
  }
}

}  // namespace
}  // namespace platform
