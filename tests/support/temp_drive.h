// A temporary drive C: for tests on real files: a fresh directory under /tmp
// with its \QUILL folder, the host's file services working in \QUILL, and
// helpers to put, read and list the files there and to tell their names.
#pragma once

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/files/host_files.h"
#include "support/temp_dir.h"

namespace test_support {

// True for the names of the sub-page files, QUILL.001 to QUILL.015.
inline bool isSubPageName(const std::string& name) {
  if (name.size() != 9 || name.compare(0, 7, "QUILL.0") != 0) return false;
  const int number = std::atoi(name.c_str() + 7);
  return number >= 1 && number <= 15 && std::isdigit(static_cast<unsigned char>(name[7])) &&
         std::isdigit(static_cast<unsigned char>(name[8]));
}

class TempDrive {
 public:
  explicit TempDrive(const std::string& tag = "drive") : dir_(tag) {}

  const std::string& quill() const { return quill_; }
  // Drive C: on this directory, for file services of the test's own.
  platform::DriveTable table() const { return platform::DriveTable({{'C', dir_.base()}}); }
  // The host path of a file in \QUILL.
  std::string path(const std::string& name) const { return quill_ + "/" + name; }
  platform::HostFiles& files() { return files_; }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  void putAll(const FileMap& files) const {
    for (const auto& [name, bytes] : files) put(name, bytes);
  }
  std::string contents(const std::string& name) const { return readFile(path(name)); }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  // The names of the entries of \QUILL.
  std::set<std::string> names() const { return namesIn(quill_); }
  // Every entry of \QUILL with its bytes (a folder reads as empty).
  FileMap snapshot() const { return filesIn(quill_); }

 private:
  TempDir dir_;
  std::string quill_ = dir_.dir("QUILL");
  platform::HostFiles files_{platform::DriveTable({{'C', dir_.base()}}), quill_};
};

}  // namespace test_support
