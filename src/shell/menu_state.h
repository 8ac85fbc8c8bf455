// The shared state of one run of the menu, owned by the shell and handed
// to the subsystems by reference. Nothing of it survives the run.
#pragma once

#include <string>

#include "screen/screen_buffer.h"
#include "screen/selection_list.h"

namespace shell {

struct MenuState {
  int currentRecordNumber = 0;     // record of the open page; 0 when none is chosen
  std::string pageExtension = "DAT";
  int linkPosition = 0;            // main-page position of the page link followed
  screen::ItemTexts itemTexts;     // the one item table every list is filled into
  int itemCount = 7;
  bool addMode = false;
  bool deleteMode = false;
  bool splashShown = false;
  screen::ScreenBuffer screenBuffer;
  std::string workingPassword;     // the working copy's password field
  std::string ownerPassword;       // secured edition
  std::string enteredPassword;     // secured edition: the last prompt's answer
};

}  // namespace shell
