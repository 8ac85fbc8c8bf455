// What differs between the basic and the secured edition, as one value.
// Each program's main picks its edition once (basic() or secured()) and
// the shell hands the pieces down to the commands that need them; nothing
// else chooses the edition. Where the two differ in what they do rather
// than in a value, the shell reads `secured` (access_rules.h names where).
#pragma once

#include <cstddef>
#include <string_view>

#include "editor/menu_parameters_form.h"
#include "screen/text_output.h"
#include "screen/windows.h"

namespace edition {

// Where the credits box of an edition puts its heading and ends its shadow.
struct CreditsColumns {
  int heading;
  int shadowRight;
};

struct Edition {
  std::string_view programName;   // "quill" or "quillpw", in its messages
  bool secured = false;           // the owner password and the entry passwords
  std::string_view ownExecutable; // the DOS name it opens its own file by; none when empty
  bool ctrlZStops = false;        // Ctrl+Z stops the program as a shell's job, else it is a key
  screen::ErrorSound errorSound;
  editor::FormLayout form;
  screen::Frame helpFrame = screen::Frame::Double;
  CreditsColumns credits;
  std::string_view programsItem;  // main menu item 1; no hot key when secured
  // Secured edition: the 14-byte constant of the executable, the 4-byte tag
  // followed by the password area as built; volatile, so that the compiler
  // keeps it as the one copy in the program. None in the basic edition.
  const volatile char* passwordAreaConstant = nullptr;
  size_t passwordAreaConstantSize = 0;
};

// The two editions. A program that names only one of them links only its
// file, so the basic program holds no password area.
const Edition& basic();
const Edition& secured();

}  // namespace edition
