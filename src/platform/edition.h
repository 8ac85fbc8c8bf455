// What differs between the basic and the secured edition. Each executable
// links exactly one definition of edition() (src/edition/basic.cpp or
// src/edition/secured.cpp); nothing else asks which edition it is.
#pragma once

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
};

const Edition& edition();

}  // namespace platform
