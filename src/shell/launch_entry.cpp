// Launching an entry: the chosen record is read, its run-time options are
// asked for when its flag says so, and the launch batch is written in one
// piece before the program ends. A cleared entry launches nothing, nor does
// one whose drive is not one an entry may name.
#include "shell/launch_entry.h"

#include "platform/ascii.h"
#include "platform/program_end.h"
#include "screen/palette.h"
#include "shell/launch_lock.h"
#include "shell/quit_menu.h"
#include "shell/run_options.h"

namespace shell {
namespace {

using platform::asciiUpper;

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLoadingPrefix = "ECHO Loading ......... ";

void addLine(std::string& batch, std::string_view line) {
  batch += line;
  batch += kLineEnd;
}

// A record's bytes as they may stand in a batch line: control codes (0 to
// 31 and 127) become blanks, so that a line feed in a title cannot start a
// line of its own and an escape sequence cannot reach the terminal.
std::string batchSafe(std::string_view field) {
  std::string safe(field);
  for (char& c : safe) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) c = ' ';
  }
  return safe;
}

}  // namespace

std::string withoutFirstMarker(std::string_view title) {
  std::string result(title);
  const size_t marker = result.find('^');
  if (marker != std::string::npos) result.erase(marker, 1);
  return result;
}

// The title keeps its stored width, trailing blanks included; only the
// trailing blanks of path, run name and options are dropped. The run line
// always has the blank after the run name, even without options. The
// option text is as typed (the option line takes no control codes).
std::string launchBatchText(const store::OptionRecord& record, std::string_view runOptions,
                            char currentDrive) {
  std::string batch;
  addLine(batch, "ECHO OFF");
  addLine(batch, "CLS");
  addLine(batch, std::string(kLoadingPrefix) + batchSafe(withoutFirstMarker(record.programTitle)));
  addLine(batch, batchSafe(asciiUpper(record.driveSpec)) + ":");
  addLine(batch, "CD\\" + store::trimRight(batchSafe(record.pathSpec)));
  addLine(batch, store::trimRight(batchSafe(record.runName)) + " " + store::trimRight(runOptions));
  if (asciiUpper(record.pauseFlag) == "Y") addLine(batch, "PAUSE");
  addLine(batch, asciiUpper(std::string(1, currentDrive)) + ":");
  addLine(batch, "CD\\QUILL");
  addLine(batch, "QLR");
  return batch;
}

NotLaunched launchEntry(platform::Host& host, const store::OpenPage& page, int currentRecordNumber,
                        const screen::ErrorSound& errorSound) {
  platform::Files& files = host.files();
  const char currentDrive = files.currentDrive();
  // The record as it stands now (another menu may have changed it while a
  // password was asked for): only drives A to J are launched.
  const store::OptionRecord chosen = page.readRecord(currentRecordNumber);
  const bool cleared = chosen.driveSpec == "*";
  if (!cleared && !store::isProgramEntry(chosen)) return NotLaunched::NoEntryDrive;
  std::string runOptions;
  if (asciiUpper(chosen.optionFlag) == "Y") runOptions = askRunOptions(host, chosen, errorSound);
  if (cleared) return NotLaunched::Cleared;
  if (!waitForLaunchLock(host)) return NotLaunched::LaunchingElsewhere;

  files.replaceWhole(kBatchFile, launchBatchText(chosen, runOptions, currentDrive));
  platform::Console& console = host.console();
  screen::setColours(console, screen::kPlainText);
  console.clearScreen();
  throw platform::Launched();
}

}  // namespace shell
