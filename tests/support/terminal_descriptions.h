// The terminal descriptions the encoder's tests and fuzz target replay
// through: those terminfo has of the ones the tests know, and hand-written
// forms none of them has alone (xterm's strings inside tmux, a region with
// line deletion only, counted scrolls only).
#pragma once

#include <string>
#include <vector>

#include "platform/encoder/charset.h"
#include "platform/encoder/output_capabilities.h"
#include "platform/terminfo/terminfo_description.h"

namespace test_support {

// xterm's own strings, written out so that tests hold without the terminfo
// database.
inline platform::OutputCapabilities xtermStrings() {
  platform::OutputCapabilities caps;
  caps.eraseCharacters = "\x1b[%p1%dX";
  caps.changeScrollRegion = "\x1b[%i%p1%d;%p2%dr";
  caps.scrollForward = "\n";
  caps.scrollReverse = "\x1bM";
  caps.scrollForwardLines = "\x1b[%p1%dS";
  caps.scrollReverseLines = "\x1b[%p1%dT";
  caps.deleteLine = "\x1b[M";
  caps.insertLine = "\x1b[L";
  caps.deleteLines = "\x1b[%p1%dM";
  caps.insertLines = "\x1b[%p1%dL";
  caps.repeatCharacter = "%p1%c\x1b[%p2%{1}%-%db";
  caps.repeatsMultibyteCharacters = true;
  caps.saveCursor = std::string(1, '\x1b') + '7';
  caps.restoreCursor = std::string(1, '\x1b') + '8';
  return caps;
}

// Only the scroll region and one way to move each direction: single
// scrolls, or single line deletions and insertions.
inline platform::OutputCapabilities regionWith(const char* forward, const char* reverse,
                                               bool lines) {
  platform::OutputCapabilities caps;
  caps.changeScrollRegion = "\x1b[%i%p1%d;%p2%dr";
  (lines ? caps.deleteLine : caps.scrollForward) = forward;
  (lines ? caps.insertLine : caps.scrollReverse) = reverse;
  return caps;
}

struct Description {
  std::string name;
  platform::OutputCapabilities caps;
  // Outside a UTF-8 locale: the description's own line-drawing set.
  platform::CharacterSet narrow;
};

// The names of those terminfo lacks are added to missing.
inline std::vector<Description> knownDescriptions(std::string& missing) {
  std::vector<Description> known;
  for (const char* name : {"xterm-256color", "tmux-256color", "screen-256color", "linux", "vt100",
                           "vt220", "dumb"}) {
    const platform::DescriptionReader description(name);
    if (!description.loaded()) {
      missing += std::string(" ") + name;
      continue;
    }
    known.push_back({name, platform::loadedOutputCapabilities(),
                     platform::characterSetFor(platform::TextEncoding::Ascii, name,
                                               platform::capabilityText("acsc"),
                                               platform::capabilityText("smacs"),
                                               platform::capabilityText("rmacs"))});
  }
  const auto vt100Set = [](const char* name) {
    return platform::characterSetFor(platform::TextEncoding::Ascii, name, "", "", "");
  };
  platform::OutputCapabilities insideTmux = xtermStrings();
  insideTmux.repeatsMultibyteCharacters = false;
  known.push_back({"xterm's strings inside tmux", insideTmux, vt100Set("xterm")});
  known.push_back({"line deletion only", regionWith("\x1b[M", "\x1b[L", true), vt100Set("vt100")});
  platform::OutputCapabilities counted = regionWith("", "", false);
  counted.scrollForwardLines = "\x1b[%p1%dS";
  counted.scrollReverseLines = "\x1b[%p1%dT";
  known.push_back({"counted scrolls only", counted, vt100Set("dumb")});
  return known;
}

}  // namespace test_support
