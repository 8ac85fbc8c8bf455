// The state of one run of the menu, owned by the shell, with the edition
// the program is: what outlives a command. A page, the entry picked from
// it and the working copy of its record are values of the command that
// lists the page, never kept here. Nothing of it survives the run.
#pragma once

#include <cstdint>
#include <string>

#include "edition/edition.h"
#include "screen/screen_buffer.h"
#include "screen/selection_list.h"

namespace shell {

using edition::Edition;

struct MenuState {
  explicit MenuState(const Edition& chosen) : edition(chosen) {}

  Edition edition;                 // chosen once, by main
  screen::ItemTexts itemTexts;     // what the lists were filled with, slot by slot
  bool splashShown = false;
  screen::ScreenBuffer screenBuffer;
  std::string statusNotice;        // shown in the status rows at the next pass
  std::string ownerPassword;       // secured edition
  uint64_t ownerAreaPosition = 0;  // where its area was last found; 0: search for it
};

}  // namespace shell
