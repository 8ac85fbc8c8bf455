// The mouse reports a terminal sends, as bytes a test types: clicks and
// wheel steps in the SGR form, and clicks in the older X10 form. Rows and
// columns count from 1.
#pragma once

#include <string>

namespace e2e {

inline std::string sgrReport(int code, int row, int column, char final) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + final;
}

// A press and its release; button 0 left, 2 right.
inline std::string sgrClick(int row, int column, int button = 0) {
  return sgrReport(button, row, column, 'M') + sgrReport(button, row, column, 'm');
}

inline std::string sgrWheel(bool down, int row = 12, int column = 40) {
  return sgrReport(down ? 65 : 64, row, column, 'M');
}

// The X10 form: each number plus 32 in one byte; the release names no button.
inline std::string x10Click(int row, int column, int button = 0) {
  const auto report = [&](int code) {
    return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(32 + column) +
           static_cast<char>(32 + row);
  };
  return report(button) + report(3);
}

}  // namespace e2e
