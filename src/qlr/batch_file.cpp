// Reading the batch file in blocks of a fixed size, cut into lines: a line
// longer than the longest kept is cut there and its rest skipped, so a
// gigabyte without a line feed costs one block of memory, not a gigabyte.
#include "qlr/batch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/drive_files.h"
#include "platform/files/host_files.h"

namespace qlr {
namespace {

constexpr size_t kBlock = 64 * 1024;

}  // namespace

BatchFile::BatchFile(const platform::DriveTable& drives, const std::string& hostPath) {
  if (!platform::targetOnDrives(drives, hostPath)) {
    failure_ = "Path not found";
    return;
  }
  fd_ = platform::openRegular(hostPath, O_RDONLY);
  if (fd_ < 0) failure_ = platform::failureName(errno);
}

BatchFile::~BatchFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool BatchFile::fill() {
  if (fd_ < 0 || !failure_.empty()) return false;
  if (start_ > 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  const size_t had = buffer_.size();
  buffer_.resize(had + kBlock);
  ssize_t got = 0;
  do {
    got = ::read(fd_, buffer_.data() + had, kBlock);
  } while (got < 0 && errno == EINTR);
  if (got < 0) failure_ = platform::failureName(errno);
  buffer_.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
  return got > 0;
}

std::optional<std::string> BatchFile::nextLine() {
  bool cut = false;  // the line is longer than kept: skipping to its end
  std::string line;
  for (;;) {
    const size_t end = buffer_.find('\n', start_);
    const size_t stop = end == std::string::npos ? buffer_.size() : end;
    if (!cut) {
      line.append(buffer_, start_, std::min(stop - start_, kLongestLine - line.size()));
      cut = line.size() == kLongestLine;
    }
    start_ = end == std::string::npos ? buffer_.size() : end + 1;
    if (end != std::string::npos) break;
    if (!fill()) {
      if (line.empty() && !cut) return std::nullopt;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace qlr
