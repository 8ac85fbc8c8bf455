// A directory under /tmp for one test, removed with everything in it at the
// end, with helpers to make folders and files in it and to read them back;
// readFile reads any host file whole, readLines line by line, filesIn and
// namesIn list a folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

// The bytes of a host file; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The lines of a host file without their line ends; none when it cannot be
// read.
inline std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using FileMap = std::map<std::string, std::string>;  // file name -> bytes

// The names with their sizes, for a failure message: " QUILL.DAT(1000) ...".
inline std::string describe(const FileMap& files) {
  std::ostringstream out;
  for (const auto& [name, bytes] : files) out << " " << name << "(" << bytes.size() << ")";
  return out.str();
}

// Every entry of the folder with its bytes (a folder reads as empty).
inline FileMap filesIn(const std::string& folder) {
  FileMap files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = readFile(entry.path().string());
  return files;
}

// The names of the entries of the folder.
inline std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    found.insert(entry.path().filename().string());
  return found;
}

// /tmp/quill-<tag>-XXXXXX, made fresh and unique.
class TempDir {
 public:
  explicit TempDir(const std::string& tag = "test") {
    std::string pattern = "/tmp/quill-" + tag + "-XXXXXX";
    base_ = std::filesystem::canonical(::mkdtemp(pattern.data())).string();
  }
  // A program under test may still be ending as the folder goes (the menu
  // removes its lock file as it lets the lock go), so a file that vanishes
  // meanwhile is no failure: the removal is tried again until the folder
  // is gone. A destructor must not throw.
  ~TempDir() {
    std::error_code error;
    for (int attempt = 0; attempt < 10; ++attempt) {
      std::filesystem::remove_all(base_, error);
      if (!std::filesystem::exists(base_, error)) return;
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& base() const { return base_; }
  std::string at(const std::string& relative) const { return base_ + "/" + relative; }
  // Makes the folder and those above it; its host path.
  std::string dir(const std::string& relative) const {
    std::filesystem::create_directories(at(relative));
    return at(relative);
  }
  // Writes the file (making the folders above it); its host path.
  std::string file(const std::string& relative, const std::string& bytes = "x") const {
    std::filesystem::create_directories(std::filesystem::path(at(relative)).parent_path());
    std::ofstream(at(relative), std::ios::binary) << bytes;
    return at(relative);
  }
  std::string read(const std::string& relative) const { return readFile(at(relative)); }

 private:
  std::string base_;
};

}  // namespace test_support
