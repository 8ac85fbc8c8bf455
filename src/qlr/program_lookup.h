// Finds the file a batch line's program word names: an executable regular
// file in the current directory, its name matched without regard to case
// (an exact match wins), else the first one of that exact name on PATH.
// A word with '/' is a host path and a word with '\' or a drive a DOS path;
// neither is looked for on PATH.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "qlr/dos_location.h"

namespace qlr {

// The host path of the program, or nothing ("Bad command or file name").
std::optional<std::string> findProgram(const DosLocation& location, std::string_view name,
                                       std::string_view pathVariable);

// True for a regular file that this process may execute.
bool isExecutableFile(const std::string& path);

}  // namespace qlr
