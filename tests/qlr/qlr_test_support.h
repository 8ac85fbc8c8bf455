// Helpers for the start command's tests: a directory tree under /tmp that
// is removed afterwards, file and script writers, and recording twins of
// the console and the program runner.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qlr/batch_console.h"
#include "qlr/program_runner.h"

namespace qlr {

namespace fs = std::filesystem;

class TempTree {
 public:
  TempTree() {
    std::string pattern = "/tmp/quill-qlr-XXXXXX";
    base_ = fs::canonical(::mkdtemp(pattern.data())).string();
  }
  ~TempTree() { fs::remove_all(base_); }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& base() const { return base_; }
  std::string at(const std::string& relative) const { return base_ + "/" + relative; }
  std::string dir(const std::string& relative) const {
    fs::create_directories(at(relative));
    return at(relative);
  }
  std::string file(const std::string& relative, const std::string& bytes = "x") const {
    fs::create_directories(fs::path(at(relative)).parent_path());
    std::ofstream(at(relative), std::ios::binary) << bytes;
    return at(relative);
  }
  // A /bin/sh script with its execute bit set.
  std::string script(const std::string& relative, const std::string& body) const {
    const std::string path = file(relative, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
  }

 private:
  std::string base_;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Everything printed goes into one transcript; CLS shows as "<CLS>" and
// PAUSE as "<PAUSE>", errors as "<ERROR text>".
class RecordingConsole : public BatchConsole {
 public:
  void print(std::string_view text) override { transcript += text; }
  void error(std::string_view line) override {
    transcript += "<ERROR " + std::string(line) + ">\n";
  }
  void clearScreen() override { transcript += "<CLS>"; }
  void pause() override { transcript += "<PAUSE>"; }

  std::string transcript;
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
