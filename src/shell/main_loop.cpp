// Start-up and the main menu loop. Each pass starts from a clean command
// state and a freshly drawn backdrop; Esc (or the idle timeout) shows the
// menu again in place without redrawing the backdrop.
#include "shell/main_loop.h"

#include <array>
#include <string>

#include "help/help_viewer.h"
#include "maintenance/change_lock.h"
#include "maintenance/maintenance.h"
#include "screen/list_places.h"
#include "screen/palette.h"
#include "screen/selection_list.h"
#include "screen/text_output.h"
#include "screen/windows.h"
#include "shell/access_rules.h"
#include "shell/browse_programs.h"
#include "shell/credits.h"
#include "shell/launch_lock.h"
#include "shell/quit_menu.h"

namespace shell {
namespace {

constexpr int kNoticeRow = 24;
constexpr int kMainMenuItems = 7;

using MainMenuItems = std::array<std::string, kMainMenuItems>;

// The seven items, numbered as MainMenuItem counts them; the first as the
// edition names it.
MainMenuItems mainMenuItems(const Edition& edition) {
  return {std::string(edition.programsItem),
          "^Edit Menu",
          "^Add to Menu",
          "^Delete Option",
          "^Move Option",
          "^Help",
          "^Quit Menu"};
}

// A notice left by the last command stands in the status rows, with the
// error tones, until the next command redraws the backdrop.
void showNotice(platform::Host& host, MenuState& state) {
  if (state.statusNotice.empty()) return;
  platform::Console& console = host.console();
  screen::printAt(console, kNoticeRow, 0, screen::kStatusText, state.statusNotice);
  // Until the next key it holds the attention: it ends where the cursor is.
  const int length = static_cast<int>(state.statusNotice.size());
  const int end = console.cursor().column - 1;
  console.standNotice({kNoticeRow, end - length + 1, kNoticeRow, end});
  screen::errorTones(host, state.edition.errorSound);
  state.statusNotice.clear();
}

void startPass(platform::Host& host, MenuState& state) {
  screen::flushKeyboard(host);
  screen::drawBackdrop(host.console());
  showNotice(host, state);
  if (!state.splashShown) showCredits(host.console(), state.edition.credits);
  // In the item table too, where a later list of a page may show them.
  state.itemTexts.assignFrom(mainMenuItems(state.edition));
  state.splashShown = true;
}

// Shows the main menu until an item is chosen; 0 shows it again in place.
int chooseMainItem(platform::Host& host, MenuState& state) {
  const MainMenuItems items = mainMenuItems(state.edition);
  for (;;) {
    const int item =
        screen::runSelectionList(host, items, screen::kMainMenuPlace.column,
                                 screen::kMainMenuPlace.row, '^', screen::kMainMenuList);
    if (item != 0) return item;
    screen::setColours(host.console(), screen::kPlainText);
  }
}

// Edit, Add, Delete and Move change the pages: each holds the change lock
// from start to end (taking it finishes a Move that another run left
// unfinished). With the lock held by another menu, or two files standing
// for one page, the command is refused.
void runMaintenance(platform::Host& host, MenuState& state, int item) {
  const maintenance::ChangeLock lock(host.files());
  if (!lock.held()) {
    state.statusNotice = lock.refusal();
    return;
  }
  using maintenance::PageCommand;
  const PageCommand command = item == kAdd      ? PageCommand::Add
                              : item == kDelete ? PageCommand::Delete
                                                : PageCommand::Edit;
  maintenance::MaintenanceContext context{host,    state.itemTexts,    state.screenBuffer,
                                          command, state.edition.form, state.edition.errorSound};
  if (item == kMove) {
    maintenance::moveEntries(context);
    return;
  }
  maintenance::editMainPage(context);
}

// Items 2 to 5 and 7 change or leave the menu: the owner may be asked first.
bool needsOwner(int item) { return item != kPrograms && item != kHelp; }

void dispatch(platform::Host& host, MenuState& state, int item) {
  // A refused owner password starts the next pass and nothing else.
  if (needsOwner(item) && !ownerAllows(host, state)) return;
  switch (item) {
    case kEdit:
    case kAdd:
    case kDelete:
    case kMove:
      runMaintenance(host, state, item);
      return;
    case kPrograms:
      browsePrograms(host, state);
      return;
    case kHelp:
      help::showHelpDocument(host, {state.edition.helpFrame, state.edition.errorSound});
      return;
    case kQuit:
      if (!waitForLaunchLock(host)) {
        state.statusNotice = kLaunchingElsewhere;
        return;
      }
      quitMenu(host);
    default:
      return;
  }
}

}  // namespace

void runMenu(platform::Host& host, MenuState& state) {
  screen::setColours(host.console(), screen::kPlainText);
  host.console().clearScreen();
  state.statusNotice = maintenance::tidyUpAtStart(host.files());
  checkAtStartUp(host, state);
  runMainLoop(host, state);
}

void runMainLoop(platform::Host& host, MenuState& state) {
  for (;;) {
    startPass(host, state);
    dispatch(host, state, chooseMainItem(host, state));
  }
}

}  // namespace shell
