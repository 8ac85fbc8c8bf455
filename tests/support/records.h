// Builders of option records and page-file bytes for tests that put pages
// on a drive: padded fields, program entries, page links, cleared entries.
#pragma once

#include <string>
#include <vector>

#include "store/option_record.h"

namespace test_support {

inline std::string blanks(size_t n) { return std::string(n, ' '); }
inline std::string padded(const std::string& text, size_t width) {
  return text + blanks(width - text.size());
}

// A program entry: \APPS\RUN.EXE on the drive, no run options, a pause.
inline store::OptionRecord programRecord(const std::string& title, const std::string& drive = "C",
                                         const std::string& password = blanks(8)) {
  return store::OptionRecord{title, drive, "APPS", "RUN.EXE", " ", "Y", password};
}
// A page link (drive letter P, either case) with blank path and run name.
inline store::OptionRecord linkRecord(const std::string& title, const std::string& password,
                                      const std::string& letter = "P") {
  return store::OptionRecord{title, letter, blanks(32), blanks(32), " ", " ", password};
}
// An entry as the Delete command leaves it.
inline store::OptionRecord clearedRecord() {
  return store::OptionRecord{blanks(26), "*", blanks(32), blanks(32), " ", " ", blanks(8)};
}

// The bytes of a page file holding the records in order.
inline std::string pageOf(const std::vector<store::OptionRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += r.toBytes();
  return bytes;
}

}  // namespace test_support
