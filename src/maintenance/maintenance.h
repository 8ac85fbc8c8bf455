// The page maintenance commands: Edit, Add and Delete (one command steered
// by which of the three it is) and Move. They get the shared state they
// need by reference from the shell.
#pragma once

#include <string>

#include "editor/menu_parameters_form.h"
#include "maintenance/move_intent.h"
#include "platform/host.h"
#include "screen/screen_buffer.h"
#include "screen/selection_list.h"
#include "screen/text_output.h"
#include "store/page_store.h"

namespace maintenance {

// Which of the three commands editMainPage runs: Add lists each page with
// a new slot after its entries, Delete clears the picked entry.
enum class PageCommand { Edit, Add, Delete };

// What the maintenance commands share with the rest of the run, which
// command it is, and what they take from the edition: the form's layout
// and the error sound.
struct MaintenanceContext {
  platform::Host& host;
  store::PageState& page;
  screen::ItemTexts& itemTexts;
  screen::ScreenBuffer& screenBuffer;
  PageCommand command;
  const editor::FormLayout& form;
  const screen::ErrorSound& errorSound;
};

// The pick state of one run of the Move command.
struct MoveState {
  bool picked = false;               // a first entry has been picked
  int pickedPosition = 0;            // its record number, 1 to 15
  store::OptionRecord pickedRecord;  // its fields as read when it was picked
  bool parked = false;               // this run parked that file under the parking name
  void reset() { *this = MoveState{}; }
};

// Edit, Add or Delete on the main page (and one level of sub-pages).
void editMainPage(MaintenanceContext& context);

enum class SubPageOutcome { Left, Done, Chosen };
SubPageOutcome editSubPage(MaintenanceContext& context, int position);
// 1 edit the page link itself, 2 proceed to its page, 0 left.
int choosePageAction(MaintenanceContext& context);
// Deletes the picked main-page entry (a page link with its sub-page file).
void deleteEntry(MaintenanceContext& context);

// Exchanges two entries of the main page (carrying sub-page files with
// their links) or of one sub-page.
void moveEntries(MaintenanceContext& context);
void swapInSubPage(MaintenanceContext& context, MoveState& move, int position);

// Opens the page named by pageExtension afresh and puts its titles into the
// item table; the count of lines to list, one more withNewSlot, at most 15.
int openPageList(MaintenanceContext& context, bool withNewSlot);

}  // namespace maintenance
