// Full-screen mode from the terminal's description, and what it tells
// before anything is drawn.
#include "platform/terminal/full_screen.h"

#include <array>

#include "platform/terminfo/terminfo_description.h"

namespace platform {
namespace {

// The starts of the TERM names of the terminals that take DECSCUSR,
// whether or not their descriptions have Ss.
constexpr std::array<std::string_view, 9> kShapeFamilies = {
    "xterm", "vte", "gnome", "kitty", "konsole", "rxvt-unicode", "urxvt", "tmux", "screen"};

constexpr const char* kWhatToSet = "set TERM to the terminal's name (such as xterm-256color)";

}  // namespace

bool knownToTakeCursorShapes(std::string_view termName) {
  // A bare prefix test: "xterm-256color" and "xterm-kitty" both match "xterm", while "linux" and
  // an empty name match nothing.
  for (std::string_view family : kShapeFamilies)
    if (termName.starts_with(family)) return true;
  return false;
}

std::string cursorShapeFor(std::string_view termName, const std::string& described) {
  if (!described.empty()) return described;
  return knownToTakeCursorShapes(termName) ? kVtCursorShape : "";
}

FullScreenStrings loadedFullScreenStrings(std::string_view termName) {
  FullScreenStrings strings;
  // A loaded description overrides the ANSI defaults even with nothing: without smcup the string
  // becomes empty, so no xterm sequence goes to a terminal that does not describe it.
  strings.alternateOn = withoutPadding(capabilityText("smcup"));
  strings.alternateOff = withoutPadding(capabilityText("rmcup"));
  const std::string clear = withoutPadding(capabilityText("clear"));
  // Unlike the others, the VT default stays where the description has no clear, since
  // leaveFullScreen falls back on it when there is no rmcup.
  if (!clear.empty()) strings.clear = clear;
  strings.keypadOn = withoutPadding(capabilityText("smkx"));
  strings.keypadOff = withoutPadding(capabilityText("rmkx"));
  strings.cursorShape = cursorShapeFor(termName, capabilityText("Ss"));
  return strings;
}

FullScreenStrings fullScreenStringsFor(const std::string& termName) {
  if (termName.empty()) return {};
  // Held in a named local so that it outlives the capability reads in the return expression.
  const DescriptionReader description(termName);
  return description.loaded() ? loadedFullScreenStrings(termName) : FullScreenStrings{};
}

std::string enterFullScreen(const FullScreenStrings& strings, const std::string& charsetOn) {
  return strings.alternateOn + strings.keypadOn + charsetOn + "\x1b[?25l";
}

std::string leaveFullScreen(const FullScreenStrings& strings, const std::string& charsetOff) {
  // Attributes are reset first, so that a clear sent below does not erase in a leftover background
  // colour.
  std::string out = "\x1b[0m\x1b[?25h";
  // The shape string takes a parameter; 0 asks for the terminal's default shape.
  if (!strings.cursorShape.empty()) out += withParameters(strings.cursorShape, 0);
  out += strings.keypadOff;
  out += strings.alternateOff.empty() ? strings.clear : strings.alternateOff;
  return out + charsetOff;
}

std::string terminalRefusal(const std::string& termName) {
  if (termName.empty()) return std::string("TERM is not set: ") + kWhatToSet;
  const DescriptionReader description(termName);
  // A name without a description passes here and is reported by assumedTerminalNote instead; cup
  // is asked for only once a description is loaded.
  if (!description.loaded() || !capabilityText("cup").empty()) return "";
  return "TERM=" + termName + " cannot place the cursor: " + kWhatToSet;
}

std::string assumedTerminalNote(const std::string& termName) {
  // An empty name gets no note, since terminalRefusal already turns it away.
  if (termName.empty() || DescriptionReader(termName).loaded()) return "";
  return "TERM=" + termName +
         " has no terminal description here; assumed a plain ANSI terminal (the sequences xterm "
         "takes)";
}

}  // namespace platform
