// The menu's wall clock moved on from a test, through the clock_shift
// library loaded into the program: env() (or settings()) is what the
// program's environment needs, set() puts the clock ahead, and
// bringUpSaver() moves it half a minute at a time until the list's idle
// timeout gives way to the screen saver.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "screen/screen_saver.h"
#include "support/temp_dir.h"

namespace e2e {

class ClockShift {
 public:
  ClockShift() { set(0); }
  // The settings that load the library into a program and point it here;
  // the sanitizers' runtime is then not the first library loaded.
  std::string env() const {
    std::string words;
    for (const std::string& setting : settings()) {
      const size_t equals = setting.find('=');
      words += (words.empty() ? "" : " ") + setting.substr(0, equals + 1) +
               quote(setting.substr(equals + 1));
    }
    return words;
  }
  // The same as NAME=value settings, for a program started without a shell.
  std::vector<std::string> settings() const {
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(asan != nullptr ? asan : "") +
                                (asan != nullptr && *asan ? ":" : "") +
                                "verify_asan_link_order=0";
    return {"LD_PRELOAD=" + std::string(QUILL_BUILD_DIR) + "/tests/e2e/clock_shift.so",
            "QUILL_TEST_CLOCK_SHIFT=" + file(), "ASAN_OPTIONS=" + options};
  }
  // Puts the program's wall clock that many seconds ahead of the real one,
  // in one step: a reading never finds the file half written.
  void set(long seconds) {
    std::ofstream(file() + ".new") << seconds << "\n";
    std::filesystem::rename(file() + ".new", file());
  }
  // Moves the clock on half a minute at a time, each step once the menu's
  // clock line shows a reading taken after it, until the saver's message
  // stands; false if it never does. Steps shorter than a minute never let
  // a minute pass unread, even when the real clock turns one meanwhile
  // (the idle timeout waits for one minute value exactly).
  ::testing::AssertionResult bringUpSaver(TmuxSession& session) {
    for (int step = 1; step <= 20; ++step) {
      const std::string time = timeOfDay(session.capture());
      set(30 * step);
      const bool moved = session.waitUntil([&](const std::string& screen) {
        return screen.find(screen::kSaverMessage) != std::string::npos ||
               timeOfDay(screen) != time;
      });
      if (!moved) return ::testing::AssertionFailure() << "the clock did not move on";
      if (session.capture().find(screen::kSaverMessage) != std::string::npos)
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no saver after ten minutes";
  }

 private:
  // "hh:mm:ss" of the clock line (row 23); empty when it is not there.
  static std::string timeOfDay(const std::string& screen) {
    const std::vector<std::string> rows = rowsOf(screen);
    if (rows.size() < 23) return "";
    const std::string& row = rows[22];
    const auto digit = [&](size_t i) { return i < row.size() && row[i] >= '0' && row[i] <= '9'; };
    for (size_t i = 0; i + 8 <= row.size(); ++i)
      if (digit(i) && digit(i + 1) && row[i + 2] == ':' && digit(i + 3) && digit(i + 4) &&
          row[i + 5] == ':' && digit(i + 6) && digit(i + 7))
        return row.substr(i, 8);
    return "";
  }
  std::string file() const { return dir_.base() + "/shift"; }

  test_support::TempDir dir_{"clock"};
};

}  // namespace e2e
