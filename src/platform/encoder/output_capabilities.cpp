// Reading the output capabilities from a terminal description, and the
// form of its repeat sequence.
#include "platform/encoder/output_capabilities.h"

#include "platform/terminfo/terminfo_description.h"

namespace platform {

bool OutputCapabilities::movesRows() const {
  const bool up = !scrollForward.empty() || !scrollForwardLines.empty() || !deleteLine.empty() ||
                  !deleteLines.empty();
  const bool down = !scrollReverse.empty() || !scrollReverseLines.empty() || !insertLine.empty() ||
                    !insertLines.empty();
  return !changeScrollRegion.empty() && up && down;
}

// xterm's "%p1%c\E[%p2%{1}%-%db" is of that form; a rep that puts the
// character anywhere else, or whose rest depends on it, is not used.
bool OutputCapabilities::repeatsAfterCharacter() const {
  const std::string withA = withParameters(repeatCharacter, 'A', 3);
  const std::string withB = withParameters(repeatCharacter, 'B', 3);
  if (withA.size() < 2 || withA[0] != 'A' || withB.empty() || withB[0] != 'B') return false;
  return withA.compare(1, std::string::npos, withB, 1) == 0;
}

std::string OutputCapabilities::repeatAfterCharacter(int count) const {
  const std::string filled = withParameters(repeatCharacter, 'A', count);
  return filled.empty() ? filled : filled.substr(1);
}

// DECSTBM's parameters default to the first and the last row.
std::string OutputCapabilities::wholeScreenRegion() const {
  return withParameters(changeScrollRegion, 3, 7) == "\x1b[4;8r" ? "\x1b[r" : "";
}

OutputCapabilities loadedOutputCapabilities() {
  OutputCapabilities caps;
  caps.eraseCharacters = capabilityText("ech");
  caps.backgroundColourErase = capabilityFlag("bce");
  caps.changeScrollRegion = capabilityText("csr");
  caps.scrollForward = capabilityText("ind");
  caps.scrollReverse = capabilityText("ri");
  caps.scrollForwardLines = capabilityText("indn");
  caps.scrollReverseLines = capabilityText("rin");
  caps.deleteLine = capabilityText("dl1");
  caps.insertLine = capabilityText("il1");
  caps.deleteLines = capabilityText("dl");
  caps.insertLines = capabilityText("il");
  caps.repeatCharacter = capabilityText("rep");
  caps.repeatsMultibyteCharacters = !caps.repeatCharacter.empty();
  caps.cursorShape = capabilityText("Ss");
  caps.cursorPositionQuery = withoutPadding(capabilityText("u7"));
  caps.saveCursor = withoutPadding(capabilityText("sc"));
  caps.restoreCursor = withoutPadding(capabilityText("rc"));
  return caps;
}

OutputCapabilities outputCapabilitiesFor(const std::string& termName) {
  const DescriptionReader description(termName);
  if (!description.loaded()) return {};
  return loadedOutputCapabilities();
}

}  // namespace platform
