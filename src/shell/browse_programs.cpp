// Browsing the pages: the main page, and through a page link its sub-page,
// each listed at its place (list_places.h). Only the drives an entry may
// name (A to J) are launched: an entry with any other drive (a P on a
// sub-page, K, a digit, a blank, NUL) sounds the error tones and launches
// nothing, before its password or its option window is asked for; a
// cleared entry launches nothing, silently.
#include "shell/browse_programs.h"

#include "platform/ascii.h"
#include "screen/list_places.h"
#include "screen/palette.h"
#include "screen/selection_list.h"
#include "screen/text_output.h"
#include "shell/access_rules.h"
#include "shell/launch_entry.h"
#include "shell/launch_lock.h"
#include "store/option_record.h"
#include "store/page_store.h"

namespace shell {
namespace {

// Lists the open page; the chosen entry is read into the working copy.
// False when nothing was chosen (the page is closed again then).
bool chooseEntry(platform::Host& host, MenuState& state, int count, screen::ListPlace place,
                 const screen::ListColours& colours) {
  store::PageState& page = state.page;
  state.itemTexts.assignFrom(store::loadTitles(host.files(), page));
  page.working.password.clear();
  const int chosen = screen::runSelectionList(host, state.itemTexts.lines(count), place.column,
                                              place.row, '^', colours);
  if (chosen < 1 || chosen > store::kMaxEntries) {
    store::closePage(host.files(), page);
    screen::setColours(host.console(), screen::kPlainText);
    return false;
  }
  page.currentRecordNumber = chosen;
  store::readRecord(host.files(), page, chosen);
  return true;
}

// An entry that names no drive an entry may name: the page is closed and
// the error tones sound on the way back to the main menu.
void refuseEntry(platform::Host& host, MenuState& state) {
  store::closePage(host.files(), state.page);
  screen::errorTones(host, state.edition.errorSound);
}

// The launch of the chosen entry; what comes back launched nothing.
void launchChosen(platform::Host& host, MenuState& state) {
  const NotLaunched outcome = launchEntry(host, state.page, state.edition.errorSound);
  if (outcome == NotLaunched::LaunchingElsewhere) state.statusNotice = kLaunchingElsewhere;
  if (outcome == NotLaunched::NoEntryDrive) screen::errorTones(host, state.edition.errorSound);
}

void browseSubPage(platform::Host& host, MenuState& state) {
  store::PageState& page = state.page;
  screen::flushKeyboard(host);
  store::closePage(host.files(), page);
  page.working.password.clear();
  page.linkPosition = page.currentRecordNumber;
  page.currentRecordNumber = 0;
  page.pageExtension = store::pageExtensionFor(page.linkPosition);
  // Browsing changes nothing on disk, as it holds no lock: a missing
  // sub-page is an empty one, and is not created.
  if (!screen::fileExists(host.files(), store::pageFileName(page.pageExtension))) return;
  store::openPage(host.files(), page);
  const int count = store::countEntries(host.files(), page, false);
  if (count < 1) {
    store::closePage(host.files(), page);
    return;
  }
  if (!chooseEntry(host, state, count, screen::kBrowsedSubPagePlace, screen::kSubPageList)) return;
  if (!store::isProgramEntry(page.working) && page.working.driveSpec != "*")
    return refuseEntry(host, state);
  if (!entryAllows(host, state)) {
    store::closePage(host.files(), page);
    return;
  }
  launchChosen(host, state);
  // Only an entry that launched nothing comes back from the launch.
  store::closePage(host.files(), page);
  screen::setColours(host.console(), screen::kPlainText);
}

}  // namespace

void browsePrograms(platform::Host& host, MenuState& state) {
  store::PageState& page = state.page;
  screen::flushKeyboard(host);
  page.pageExtension = store::kMainPageExtension;
  store::openPage(host.files(), page);
  const int count = store::countEntries(host.files(), page, false);
  if (!chooseEntry(host, state, count, screen::kMainPagePlace, screen::kProgramsList)) return;
  const std::string& drive = page.working.driveSpec;
  const char kind = drive.empty() ? '\0' : platform::asciiUpper(drive[0]);
  // The entry's own password comes before the page-link test, so a page
  // link's password guards its sub-page.
  if (kind != '*' && kind != 'P' && !store::isProgramEntry(page.working))
    return refuseEntry(host, state);
  if (kind == '*' || !entryAllows(host, state)) {
    store::closePage(host.files(), page);
    return;
  }
  if (kind != 'P') {
    launchChosen(host, state);
    store::closePage(host.files(), page);
    return;
  }
  browseSubPage(host, state);
}

}  // namespace shell
