// Test helpers for the help viewer: a temporary drive C: holding \QUILL,
// a scripted host that notes what the help window shows each time the
// viewer waits for a key, and generated help documents.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "help/help_viewer.h"
#include "platform/scripted/scripted_host.h"
#include "support/temp_drive.h"

namespace help_test {

// The two looks of the help window the editions choose from: the double
// frame with a two-tone error sound, and the double frame with the black
// shadow built in with a three-tone one.
inline const help::HelpStyle kPlainStyle{screen::Frame::Double, {{500, 1500}}};
inline const help::HelpStyle kShadowedStyle{screen::Frame::DoubleShadowed, {{1000, 1500, 600}}};

// Drive C: under /tmp with an empty \QUILL, removed again at the end.
class TempDrive : public test_support::TempDrive {
 public:
  TempDrive() : test_support::TempDrive("help") {}
  void putHelp(const std::string& bytes) const { put("QUILL.HLP", bytes); }
};

// Lines "Line 001" to "Line <n>", each ended by CR LF.
inline std::string numberedDocument(int n) {
  std::string text;
  char line[16];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(line, sizeof line, "Line %03d", i);
    text += std::string(line) + "\r\n";
  }
  return text;
}

// What the help window shows: the numbers of the lines in the text rows
// (0 for a row that holds no numbered line), the indicator (any of its
// four characters in the indicator column), the count of sounds played
// so far and the cell the hidden cursor rests on.
struct View {
  std::vector<int> lines;
  int indicatorRow = 0;   // 0: none; -1: more than one
  int indicatorChar = 0;
  size_t sounds = 0;
  int restRow = 0;
  int restColumn = 0;
};

// Notes a View of the text rows 4 to lastRow each time the program waits.
class WatchingHost : public platform::ScriptedHost {
 public:
  explicit WatchingHost(platform::Files* files, int lastRow = 18)
      : ScriptedHost(files), lastRow_(lastRow) {
    setIdleAllowance(0);
  }

  std::vector<View> views;

  View view() const {
    View v;
    for (int row = 4; row <= lastRow_; ++row) {
      const std::string text = rowText(row, 5, 12);
      v.lines.push_back(text.rfind("Line ", 0) == 0 ? std::atoi(text.c_str() + 5) : 0);
      const int c = console_.video.charAt(row, 76);
      if (c != 8 && c != 18 && c != 24 && c != 25) continue;
      v.indicatorRow = v.indicatorRow == 0 ? row : -1;
      v.indicatorChar = c;
    }
    v.sounds = sounds.size();
    v.restRow = console_.cursor().restRow;
    v.restColumn = console_.cursor().restColumn;
    return v;
  }

  void waitForKey(int maxMs) override {
    views.push_back(view());
    ScriptedHost::waitForKey(maxMs);
  }

 private:
  int lastRow_;
};

}  // namespace help_test
