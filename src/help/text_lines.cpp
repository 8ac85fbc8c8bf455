// Reading the help document line by line in blocks, so that a file of any
// size or content is read in bounded memory, and fitting a line to the
// help window's width.
#include "help/text_lines.h"

#include <algorithm>
#include <cstdint>

#include "platform/open_file.h"
#include "screen/text_output.h"

namespace help {
namespace {

constexpr std::size_t kBlockBytes = 4096;
constexpr char kEndOfFileMark = 26;  // Ctrl+Z

// Sequential reading of a DOS text file through the file services.
class LineReader {
 public:
  explicit LineReader(const platform::OpenFile& file) : file_(file), end_(file.length()) {
    if (end_ > kLargestTextBytes) {
      end_ = kLargestTextBytes;
      cut_ = true;
      return;
    }
    if (end_ > 0 && file_.read(end_ - 1, 1) == std::string(1, kEndOfFileMark)) --end_;
  }

  // True when no byte is left to read.
  bool atEnd() { return position_ >= end_ || !fill(); }
  // True when the file goes on past the bytes that are read.
  bool cut() const { return cut_; }

  // The bytes up to the next line end, without it; call only when !atEnd().
  std::string nextLine() {
    std::string line;
    while (!atEnd()) {
      const char c = take();
      if (c == '\n') break;
      if (c == '\r' && !atEnd() && peek() == '\n') {
        take();
        break;
      }
      if (line.size() < kLineByteLimit) line += c;
    }
    return line;
  }

 private:
  // Makes the byte at position_ available; false when the file ended early.
  bool fill() {
    if (position_ >= bufferStart_ && position_ - bufferStart_ < buffer_.size()) return true;
    bufferStart_ = position_;
    buffer_ = file_.read(
        position_, static_cast<std::size_t>(std::min<uint64_t>(kBlockBytes, end_ - position_)));
    if (buffer_.empty()) end_ = position_;  // the file shrank while being read
    return !buffer_.empty();
  }
  char peek() const { return buffer_[static_cast<std::size_t>(position_ - bufferStart_)]; }
  char take() { return buffer_[static_cast<std::size_t>(position_++ - bufferStart_)]; }

  const platform::OpenFile& file_;
  uint64_t end_;
  bool cut_ = false;
  uint64_t position_ = 0;
  uint64_t bufferStart_ = 0;
  std::string buffer_;
};

}  // namespace

int loadTextLines(platform::Files& files, std::string_view name, TextLines& lines) {
  // Anything but a regular file on the drive (a named pipe, a folder, a
  // link off the drive) counts as missing, so the notice says where a good
  // copy comes from; a pipe is never opened, so it cannot hold Help up.
  if (!files.isFile(name)) return 0;
  const platform::OpenFile file = platform::OpenFile::openRead(files, name);
  LineReader reader(file);
  int count = 0;
  // An empty file counts as missing: there is nothing to scroll, and the
  // missing-document notice tells the user where a good copy comes from.
  if (!reader.atEnd()) {
    const int capacity = static_cast<int>(lines.size());
    while (count < capacity) {
      lines[static_cast<std::size_t>(count)] = reader.nextLine();
      ++count;
      if (reader.atEnd()) break;
    }
    if (!reader.atEnd() || reader.cut()) count = -count;
  }
  return count;
}

std::string fitLine(std::string_view line, int width) {
  const std::size_t columns = width > 0 ? static_cast<std::size_t>(width) : 0;
  std::string shown;
  for (char c : line) {
    if (shown.size() >= columns) break;
    if (c == '\t') {
      shown.append(kTabStop - shown.size() % kTabStop, ' ');
    } else {
      shown += c;
    }
  }
  shown.resize(columns, ' ');
  return shown;
}

}  // namespace help
