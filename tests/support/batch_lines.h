// A batch file's lines all at once, and the start command's interpreter
// run over such lines: qlr itself reads its file through BatchFile, a line
// at a time, and hands the interpreter each line as it comes; its tests and
// fuzz target check it by these whole forms.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qlr/batch_interpreter.h"

namespace test_support {

// The lines of a batch file, each without its CR LF or LF.
inline std::vector<std::string> splitBatchLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

// Runs the lines in order, as qlr runs a file's lines.
inline qlr::BatchEnd runLines(qlr::BatchInterpreter& interpreter,
                              const std::vector<std::string>& lines) {
  size_t next = 0;
  return interpreter.run([&]() -> std::optional<std::string> {
    if (next == lines.size()) return std::nullopt;
    return lines[next++];
  });
}
inline qlr::BatchEnd runLines(qlr::BatchInterpreter&& interpreter,
                              const std::vector<std::string>& lines) {
  return runLines(interpreter, lines);
}

}  // namespace test_support
