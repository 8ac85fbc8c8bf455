// Helpers for the start command's tests: a directory tree under /tmp that
// is removed afterwards, file and script writers, and recording twins of
// the console and the program runner.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qlr/batch_console.h"
#include "qlr/program_runner.h"
#include "support/temp_dir.h"

namespace qlr {

namespace fs = std::filesystem;

using test_support::readFile;

// A directory tree under /tmp for one test, with executable scripts.
class TempTree : public test_support::TempDir {
 public:
  TempTree() : TempDir("qlr") {}
  // A /bin/sh script with its execute bit set.
  std::string script(const std::string& relative, const std::string& body) const {
    const std::string path = file(relative, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
  }
};

// Everything printed goes into one transcript; CLS shows as "<CLS>",
// PAUSE as "<PAUSE>" (or "<PAUSE: GONE>" once the terminal is to have gone
// away), the terminal mended as "<RESTORE>", errors as "<ERROR text>".
class RecordingConsole : public BatchConsole {
 public:
  void print(std::string_view text) override { transcript += text; }
  void error(std::string_view line) override {
    transcript += "<ERROR " + std::string(line) + ">\n";
  }
  void clearScreen() override { transcript += "<CLS>"; }
  bool pause() override {
    const bool gone = pausesLeft == 0;
    if (pausesLeft > 0) --pausesLeft;
    transcript += gone ? "<PAUSE: GONE>" : "<PAUSE>";
    return !gone;
  }
  void restoreTerminal() override { transcript += "<RESTORE>"; }

  std::string transcript;
  int pausesLeft = -1;  // keys for this many pauses, then the terminal is gone; -1 no end
};

struct RecordedRun {
  std::string path;
  std::vector<std::string> argv;
  std::string directory;
};

// Records each run and answers with a fixed result.
class RecordingRunner : public ProgramRunner {
 public:
  RunResult run(const std::string& path, const std::vector<std::string>& argv,
                const std::string& directory) override {
    runs.push_back({path, argv, directory});
    return answer;
  }

  std::vector<RecordedRun> runs;
  RunResult answer;
};

}  // namespace qlr
