// A temporary drive C: for tests that run the whole menu on real files: a
// fresh host directory with its \QUILL folder, helpers to put and read the
// files there, and a snapshot of the folder to compare before and after.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/drives.h"

namespace faults {

using FileMap = std::map<std::string, std::string>;  // name in \QUILL -> bytes

class TempDrive {
 public:
  explicit TempDrive(const std::string& tag = "drive") {
    std::string pattern = "/tmp/quill-" + tag + "-XXXXXX";
    root_ = std::filesystem::canonical(::mkdtemp(pattern.data())).string();
    std::filesystem::create_directory(quill());
  }
  ~TempDrive() { std::filesystem::remove_all(root_); }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::string& root() const { return root_; }
  std::string quill() const { return root_ + "/QUILL"; }
  platform::DriveTable table() const { return platform::DriveTable({{'C', root_}}); }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(quill() + "/" + name, std::ios::binary) << bytes;
  }
  void putAll(const FileMap& files) const {
    for (const auto& [name, bytes] : files) put(name, bytes);
  }
  // Every regular file of \QUILL with its bytes.
  FileMap snapshot() const {
    FileMap files;
    for (const auto& entry : std::filesystem::directory_iterator(quill())) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      files[entry.path().filename().string()] = bytes.str();
    }
    return files;
  }

 private:
  std::string root_;
};

inline std::string readHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace faults
