// Fuzzes the start command's batch handling: any batch file, its lines
// parsed and run by the interpreter on temporary drives against a runner
// that only records. Each parsed line must keep the parser's promises, and
// each recorded start must be a program line's words with a non-empty
// name, a path to an executable file and a directory on a drive.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "qlr/batch_interpreter.h"
#include "qlr/program_lookup.h"
#include "support/batch_lines.h"

namespace {

// Drive C: and D: with a few directories and programs, a PATH directory,
// and E:, whose root is missing.
class Drives {
 public:
  Drives() {
    for (const char* dir : {"c/Games/Chess", "c/WP", "d/Data", "bin"})
      std::filesystem::create_directories(tree_.at(dir));
    for (const char* program : {"c/tool", "c/Games/Chess/CHESS", "d/Data/run.me", "bin/prog"})
      executable(tree_.at(program));
  }
  platform::DriveTable table() const {
    return platform::DriveTable({{'C', tree_.at("c")}, {'D', tree_.at("d")}, {'E', tree_.at("e")}});
  }
  std::string pathVariable() const { return tree_.at("bin"); }
  bool onADrive(const std::string& dir) const {
    for (const char* root : {"c", "d"}) {
      const std::string base = tree_.at(root);
      if (dir == base || dir.starts_with(base + "/")) return true;
    }
    return false;
  }

 private:
  static void executable(const std::string& path) {
    fuzz::writeWholeFile(path, "#!/bin/sh\n");
    ::chmod(path.c_str(), 0755);
  }
  fuzz::TempDrive tree_;
};

class SilentConsole : public qlr::BatchConsole {
 public:
  void print(std::string_view text) override { printed += text.size(); }
  void error(std::string_view line) override { printed += line.size(); }
  void clearScreen() override {}
  bool pause() override { return true; }
  void restoreTerminal() override {}
  size_t printed = 0;
};

class RecordingRunner : public qlr::ProgramRunner {
 public:
  struct Run {
    std::string path;
    std::vector<std::string> argv;
    std::string directory;
  };
  qlr::RunResult run(const std::string& path, const std::vector<std::string>& argv,
                     const std::string& directory) override {
    runs.push_back({path, argv, directory});
    return {};
  }
  std::vector<Run> runs;
};

bool hasNul(const std::string& text) { return text.find('\0') != std::string::npos; }

void checkParsed(const qlr::BatchLine& line, const std::string& text) {
  const bool quoted = text.find('"') != std::string::npos;
  fuzz::check(line.kind == qlr::LineKind::Program || line.words.empty(),
              "words on a line that runs no program");
  if (line.kind == qlr::LineKind::ChangeDrive)
    fuzz::check(line.drive >= 'A' && line.drive <= 'Z', "a drive change without a drive letter");
  if (line.kind != qlr::LineKind::Program) return;
  fuzz::check(!line.words.empty(), "a program line without words");
  for (const std::string& word : line.words) {
    fuzz::check(word.find('"') == std::string::npos, "a quote left in a word");
    if (quoted) continue;
    fuzz::check(!word.empty(), "an empty word on a line without quotes");
    fuzz::check(word.find_first_of(" \t") == std::string::npos, "a blank inside an unquoted word");
  }
}

// The lines the interpreter should reach (up to the first QLR), parsed.
std::vector<qlr::BatchLine> parsedLines(const std::vector<std::string>& lines, bool& runMenu) {
  std::vector<qlr::BatchLine> parsed;
  runMenu = false;
  for (const std::string& bytes : lines) {
    const std::string text = qlr::dosTextToUtf8(bytes);
    parsed.push_back(qlr::parseBatchLine(text));
    checkParsed(parsed.back(), text);
    if (parsed.back().kind == qlr::LineKind::RunMenu) {
      runMenu = true;
      break;
    }
  }
  return parsed;
}

// Each start is the words of a later program line than the one before.
void checkRuns(const Drives& drives, const std::vector<qlr::BatchLine>& parsed,
               const RecordingRunner& runner) {
  size_t next = 0;
  for (const RecordingRunner::Run& run : runner.runs) {
    fuzz::check(!run.argv.empty() && !run.argv[0].empty(), "a start without a program name");
    fuzz::check(qlr::isExecutableFile(run.path), "a start of a path that is no executable file");
    fuzz::check(!hasNul(run.path) && !hasNul(run.directory), "a NUL byte in a start's path");
    for (const std::string& word : run.argv) fuzz::check(!hasNul(word), "a NUL byte in an argument");
    fuzz::check(drives.onADrive(run.directory), "a start in a directory off the drives");
    while (next < parsed.size() &&
           (parsed[next].kind != qlr::LineKind::Program || parsed[next].words != run.argv))
      ++next;
    fuzz::check(next < parsed.size(), "a start that no program line asked for");
    ++next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Drives drives;
  const std::vector<std::string> lines = test_support::splitBatchLines(fuzz::asText(data, size));
  bool runMenu = false;
  const std::vector<qlr::BatchLine> parsed = parsedLines(lines, runMenu);

  qlr::DosLocation location(drives.table(), 'C');
  SilentConsole console;
  RecordingRunner runner;
  qlr::BatchInterpreter interpreter(location, console, runner, drives.pathVariable());
  const qlr::BatchEnd end = test_support::runLines(interpreter, lines);
  fuzz::check((end == qlr::BatchEnd::RunMenuAgain) == runMenu, "QLR and the batch end disagree");
  checkRuns(drives, parsed, runner);
  fuzz::check(drives.onADrive(location.hostDirectory()), "the current directory left the drives");
  return 0;
}
