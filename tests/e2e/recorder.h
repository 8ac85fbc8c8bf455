// A program for menu entries to launch in end-to-end tests: \TOOLS\record.sh
// on the drive reports the directory it ran in and its arguments, one a
// line, into a folder of reports; the test waits for one run's report.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/polling.h"
#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace e2e {

class Recorder {
 public:
  struct Run {
    std::string directory;
    std::vector<std::string> words;
    bool operator==(const Run&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Run& run) {
      out << "in " << run.directory << " with [";
      for (size_t i = 0; i < run.words.size(); ++i) out << (i ? "|" : "") << run.words[i];
      return out << "]";
    }
  };

  // Puts the script in \TOOLS and makes \OUT for its reports. A report is
  // written aside and renamed into place, so a report seen is complete.
  explicit Recorder(const std::filesystem::path& drive) : drive_(drive) {
    std::filesystem::create_directories(tools());
    std::filesystem::create_directories(out());
    const std::filesystem::path script = tools() / "record.sh";
    std::ofstream(script) << "#!/bin/sh\n"
                             "pwd > \"$OUT/cwd.new\"\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT/args.new\"\n"
                             "mv \"$OUT/cwd.new\" \"$OUT/cwd\" && mv \"$OUT/args.new\" \"$OUT/args\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }

  std::filesystem::path tools() const { return drive_ / "TOOLS"; }
  std::filesystem::path out() const { return drive_ / "OUT"; }
  // The setting that tells the script where to report, for start()'s env.
  std::string env() const { return "OUT=" + quote(out().string()); }
  // A run in \TOOLS with these words, as takeRun() gives it.
  Run inTools(std::vector<std::string> words) const { return {tools().string(), std::move(words)}; }

  // True when a report waits to be taken.
  bool ran() const { return std::filesystem::exists(out() / "args"); }
  // Waits for the report of a run and takes it, so that the next run
  // reports afresh; an empty Run (and a test failure) when none came.
  Run takeRun(Milliseconds timeout = kPatience) {
    if (!pollUntil([&] { return ran(); }, timeout)) {
      ADD_FAILURE() << "the recorder reported no run within " << timeout.count() << " ms";
      return {};
    }
    const std::vector<std::string> directory = test_support::readLines(out() / "cwd");
    Run run{directory.empty() ? "" : directory[0], test_support::readLines(out() / "args")};
    std::filesystem::remove(out() / "args");
    std::filesystem::remove(out() / "cwd");
    return run;
  }

 private:
  std::filesystem::path drive_;
};

}  // namespace e2e
