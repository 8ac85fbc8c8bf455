// The batch file the menu wrote, read a line at a time as it runs: what it
// costs is bounded by the line in hand, whatever the file's size. It opens
// as the menu's files open: on a drive and a regular file, without waiting.
#pragma once

#include <optional>
#include <string>

#include "platform/files/drives.h"

namespace qlr {

class BatchFile {
 public:
  // The longest line kept; the rest of a longer line is passed over.
  static constexpr size_t kLongestLine = 4096;

  BatchFile(const platform::DriveTable& drives, const std::string& hostPath);
  ~BatchFile();
  BatchFile(const BatchFile&) = delete;
  BatchFile& operator=(const BatchFile&) = delete;

  // Empty when the file is open and read without fault so far; else why
  // not, as the menu names failures ("Path not found", "File not found").
  const std::string& failure() const { return failure_; }
  // The next line without its CR LF or LF; nothing at the end of the file
  // (or at a failure).
  std::optional<std::string> nextLine();

 private:
  bool fill();  // reads more; false at the end or a failure

  int fd_ = -1;
  std::string failure_;
  std::string buffer_;
  size_t start_ = 0;  // where the unread part of buffer_ begins
};

}  // namespace qlr
