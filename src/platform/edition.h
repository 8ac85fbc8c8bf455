// What differs between the basic and the secured edition. Each executable
// links exactly one definition of edition() (src/edition/basic.cpp or
// src/edition/secured.cpp); nothing else asks which edition it is.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

struct Edition {
  std::string_view programName;       // "quill" or "quillpw"
  bool secured = false;
  std::vector<int> errorToneFrequencies;  // each sounds one timer tick
  int creditsHeadingColumn = 41;
  int creditsShadowRight = 69;
  std::string_view programsItem;  // main menu item 1; no hot key when secured
  // Secured edition: the 14-byte constant of the executable, the 4-byte tag
  // followed by the password area as built; volatile, so that the compiler
  // keeps it as the one copy in the program. None in the basic edition.
  const volatile char* passwordAreaConstant = nullptr;
  size_t passwordAreaConstantSize = 0;
};

const Edition& edition();

}  // namespace platform
