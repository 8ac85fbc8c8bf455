// Fuzzes the help command: any file as \QUILL\QUILL.HLP and any keys in the
// viewer. The input is the file, then a line "=keys=", then the keys (see
// fuzz_support.h for their notation); without that line it is all file.
// The script always ends in Escs, which must close the viewer; the window
// must then show a page of the document, whatever the scrolling did.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "help/help_viewer.h"
#include "platform/files/host_files.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"

namespace {

constexpr std::string_view kKeySeparator = "\n=keys=\n";

// Cells outside the help window and its shadow that the viewer must leave
// alone: the rows above the window and below the key line.
bool outsideUntouched(const platform::ScriptedHost& host) {
  const std::string blank(platform::kColumns, ' ');
  for (int row : {1, 2, 24, 25}) {
    if (host.rowText(row) != blank) return false;
  }
  return true;
}

// The document as the viewer shows it: its lines, the last one a row of
// asterisks when the document was cut; empty when it counts as missing.
help::TextLines shownDocument(platform::Files& files) {
  help::TextLines lines(help::kHelpLineCapacity);
  const int count = help::loadTextLines(files, help::kHelpDocumentPath, lines);
  if (count < 0) lines.back() = std::string(70, '*');
  lines.resize(static_cast<size_t>(count < 0 ? -count : count));
  return lines;
}

// True when the window's text rows show consecutive document lines from
// some top line on, as a fresh page drawn from that line would.
bool showsAPage(const platform::ScriptedHost& host, const help::TextLines& lines) {
  const help::TextWindow window;
  const int count = static_cast<int>(lines.size());
  const int rows = std::min(count, window.visibleRows);
  for (int top = 1; top <= std::max(count - window.visibleRows + 1, 1); ++top) {
    bool same = true;
    for (int i = 0; i < rows && same; ++i) {
      same = host.rowText(window.top + 1 + i, window.left + 1, window.left + window.width) ==
             help::fitLine(lines[static_cast<size_t>(top - 1 + i)], window.width);
    }
    if (same) return true;
  }
  return false;
}

void clearScreen(platform::ScriptedHost& host) {
  for (int row = 1; row <= platform::kRows; ++row)
    for (int column = 1; column <= platform::kColumns; ++column)
      host.video().setCell(row, column, ' ', 0x07);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::TempDrive drive;
  const std::string_view input = fuzz::asText(data, size);
  const size_t split = input.find(kKeySeparator);
  const std::string_view document = input.substr(0, split);
  const std::string_view keys =
      split == std::string_view::npos ? std::string_view() : input.substr(split + kKeySeparator.size());
  fuzz::writeWholeFile(drive.at("QUILL/QUILL.HLP"), document);

  platform::HostFiles files(platform::DriveTable({{'C', drive.root()}}), drive.root());
  platform::ScriptedHost host(&files);
  clearScreen(host);
  for (const std::string& key : fuzz::keysFromText(keys)) host.key(key);
  host.keys("\x1b\x1b\x1b");
  host.setIdleAllowance(0);
  try {
    help::showHelpDocument(host, help::HelpStyle{screen::Frame::Double, {{500, 1500}}});
  } catch (const platform::ScriptExhausted&) {
    fuzz::fail("the help viewer waited on after Esc");
  } catch (const platform::ProgramEnd& end) {
    std::fprintf(stderr, "%s\n", end.what());
    fuzz::fail("a file operation failed on a readable help file");
  }
  fuzz::check(outsideUntouched(host), "the help viewer drew outside its window");
  const help::TextLines lines = shownDocument(files);
  fuzz::check(lines.empty() || showsAPage(host, lines), "the window shows no page of the document");
  return 0;
}
