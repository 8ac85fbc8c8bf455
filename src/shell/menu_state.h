// The shared state of one run of the menu, owned by the shell and handed
// to the subsystems by reference, with the edition the program is. Nothing
// of it survives the run.
#pragma once

#include <cstdint>
#include <string>

#include "edition/edition.h"
#include "screen/screen_buffer.h"
#include "screen/selection_list.h"
#include "store/page_store.h"

namespace shell {

using edition::Edition;

struct MenuState {
  explicit MenuState(const Edition& chosen) : edition(chosen) {}

  Edition edition;                 // chosen once, by main
  store::PageState page;           // working record, record number, page, link position
  screen::ItemTexts itemTexts;     // the one item table every list is filled into
  bool splashShown = false;
  screen::ScreenBuffer screenBuffer;
  std::string statusNotice;        // shown in the status rows at the next pass
  std::string ownerPassword;       // secured edition
  uint64_t ownerAreaPosition = 0;  // where its area was last found; 0: search for it
};

}  // namespace shell
