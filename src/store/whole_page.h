// Page files taken as a whole, for the menus as text: a page's bytes
// exactly as they lie on disk (a short last record and records past the
// fifteenth included), and the name its backup is kept under.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace store {

// A page larger than this is not a menu; it is refused rather than read.
inline constexpr size_t kLargestWholePage = 1024 * 1024;

// "DAT", then "001" to "015": every page a drive can hold, main page first.
std::vector<std::string> allPageExtensions();
// The page's bytes as stored; none when the file is missing. Refuses a page
// larger than kLargestWholePage ("Larger than ... bytes: not a page").
std::optional<std::string> readWholePage(platform::Files& files, const std::string& extension);
// "\QUILL\QUILL.<extension>.bak", where a replaced page is kept.
std::string backupFileName(const std::string& extension);

}  // namespace store
