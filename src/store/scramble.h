// The scramble pair that hides passwords from a casual look at the files:
// the owner password in the secured executable and the entry passwords in
// the page files. Each character code is shifted on its own by one fixed
// amount; it is a deterrent, not encryption.
#pragma once

#include <string>
#include <string_view>

namespace store {

// The fixed shift. At most 128, so that every code below 128 comes back
// unchanged; 64 also keeps the accented letters (128 to 191) intact.
inline constexpr int scrambleConstant = 64;

// Code c becomes c + scrambleConstant when that is at most 255; otherwise
// it is left unchanged (and will not come back as it was).
std::string scrambleText(std::string_view text);
// Code s becomes s - scrambleConstant when that is at least 0; otherwise
// it is left unchanged. Same length as the text.
std::string unscrambleText(std::string_view text);

}  // namespace store
