// The page maintenance commands: Edit, Add and Delete (one command steered
// by which of the three it is) and Move. They get what they need of the
// run's state by reference from the shell; the pages they open, the
// entries picked and the records read are their own values.
#pragma once

#include <optional>
#include <string>

#include "editor/menu_parameters_form.h"
#include "maintenance/move_intent.h"
#include "platform/host.h"
#include "screen/list_places.h"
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

// What the two-line choice for a page link chose: the link itself (to
// edit it, or to delete or move it with its page), its page, or neither
// (Esc, the idle timeout).
enum class LinkAction { Leave, TheLink, Proceed };
// The choice a two-line list's result stands for: 1 the link, 2 its page.
LinkAction linkActionOf(int listResult);

// Edit, Add or Delete on the main page (and one level of sub-pages).
void editMainPage(MaintenanceContext& context);

// How editSubPage ended: its list left (Esc, the idle timeout); done (an
// empty page, or the question after the form answered but with Y); or, in
// delete mode only, an entry chosen, with the sub-page still open.
enum class SubPageOutcome { Left, Done, Chosen };
struct SubPageEnd {
  SubPageOutcome outcome = SubPageOutcome::Done;
  std::optional<store::OpenPage> page = std::nullopt;  // Chosen: the sub-page, open
  int position = 0;                                    // Chosen: the entry picked there
};
// Edits, adds to or picks from the sub-page of the page link at
// linkPosition (the main page closed before).
SubPageEnd editSubPage(MaintenanceContext& context, int linkPosition);
// The two-line choice for a page link in Edit.
LinkAction choosePageAction(MaintenanceContext& context);
// Deletes the entry picked at position of the open main page (a page link
// with its sub-page file, after a question), and closes the page. True
// when the user chose to go into the link's sub-page instead, to delete
// one of its entries there (deleteInSubPage, once the main page is closed).
bool deleteEntry(MaintenanceContext& context, store::OpenPage mainPage, int position,
                 const store::OptionRecord& entry);
// Clears the entry the user picks in the sub-page of the link at
// linkPosition; nothing when the list is left.
void deleteInSubPage(MaintenanceContext& context, int linkPosition);

// Exchanges two entries of the main page (carrying sub-page files with
// their links) or of one sub-page.
void moveEntries(MaintenanceContext& context);
void swapInSubPage(MaintenanceContext& context, MoveState& move, int linkPosition);

// A page opened afresh for its list (a change saved by an earlier pass
// shows at once), and the number of lines to list: one more withNewSlot,
// at most 15. Its titles are in the item table.
struct PageList {
  store::OpenPage page;
  int count;
};
PageList openPageList(MaintenanceContext& context, const std::string& extension, bool withNewSlot);
// Shows the list of lines of the item table at place, in the maintenance
// commands' colours; the list's result, 0 when it was left.
int showPageList(MaintenanceContext& context, int count, screen::ListPlace place);

}  // namespace maintenance
