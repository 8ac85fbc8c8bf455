// The help document as an array of text lines: reading a DOS text file into
// a fixed number of lines, and fitting one line to a window's width with
// its tabs expanded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace help {

// Line 1 of the document is element 0; the array's size is its capacity.
using TextLines = std::vector<std::string>;

// The bytes of a line that are kept; the rest of a longer line is skipped
// (a window never shows more than 80 columns of it).
inline constexpr std::size_t kLineByteLimit = 255;
inline constexpr std::size_t kTabStop = 8;

// At most this many bytes of a document are read, so that a huge file
// (one line of gigabytes) cannot hold the viewer up; the rest is cut.
inline constexpr std::size_t kLargestTextBytes = 1024 * 1024;

// Reads the file into lines 1 onward. Returns 0 when the file does not
// exist or holds nothing, n when all of its n lines fitted, and minus the
// number of lines read when the text was cut: more lines followed than the
// capacity, or the file goes on past its first kLargestTextBytes bytes
// (the last line read may then be a part of one). CR LF and a lone LF end a line; a
// final line without a line end still counts; a Ctrl+Z as the last byte
// of the file is the DOS end-of-file mark and is not part of the text.
int loadTextLines(platform::Files& files, std::string_view name, TextLines& lines);

// The line as shown in width columns: tabs become blanks up to the next
// multiple of 8, a longer line is cut and a shorter one filled with blanks.
// Every other byte stays as it is and shows as its code page 437 glyph.
std::string fitLine(std::string_view line, int width);

}  // namespace help
