// Browsing the pages: the main page, and through a page link its sub-page,
// each listed at its place (list_places.h). Only the drives an entry may
// name (A to J) are launched: an entry with any other drive (a P on a
// sub-page, K, a digit, a blank, NUL) sounds the error tones and launches
// nothing, before its password or its option window is asked for; a
// cleared entry launches nothing, silently.
#include "shell/browse_programs.h"

#include <optional>
#include <string>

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

// The entry chosen from the list of a page, as read then.
struct ChosenEntry {
  int position;
  store::OptionRecord record;
};

// Lists the open page and reads the chosen entry; none when nothing was
// chosen (the colours are set back then).
std::optional<ChosenEntry> chooseEntry(platform::Host& host, MenuState& state,
                                       const store::OpenPage& page, int count,
                                       screen::ListPlace place,
                                       const screen::ListColours& colours) {
  state.itemTexts.assignFrom(store::loadTitles(page));
  const int chosen = screen::runSelectionList(host, state.itemTexts.lines(count), place.column,
                                              place.row, '^', colours);
  if (chosen < 1 || chosen > store::kMaxEntries) {
    screen::setColours(host.console(), screen::kPlainText);
    return std::nullopt;
  }
  return ChosenEntry{chosen, page.readRecord(chosen)};
}

// An entry that names no drive an entry may name: the error tones sound on
// the way back to the main menu.
void refuseEntry(platform::Host& host, const MenuState& state) {
  screen::errorTones(host, state.edition.errorSound);
}

// The launch of the chosen entry of the open page; what comes back
// launched nothing.
void launchChosen(platform::Host& host, MenuState& state, const store::OpenPage& page,
                  int position) {
  const NotLaunched outcome = launchEntry(host, page, position, state.edition.errorSound);
  if (outcome == NotLaunched::LaunchingElsewhere) state.statusNotice = kLaunchingElsewhere;
  if (outcome == NotLaunched::NoEntryDrive) screen::errorTones(host, state.edition.errorSound);
}

// The sub-page of the page link at linkPosition, the main page closed.
void browseSubPage(platform::Host& host, MenuState& state, int linkPosition) {
  screen::flushKeyboard(host);
  const std::string extension = store::pageExtensionFor(linkPosition);
  // Browsing changes nothing on disk, as it holds no lock: a missing
  // sub-page is an empty one, and is not created.
  if (!screen::fileExists(host.files(), store::pageFileName(extension))) return;
  const store::OpenPage page = store::openPage(host.files(), extension);
  const int count = page.countEntries(false);
  if (count < 1) return;
  const std::optional<ChosenEntry> chosen =
      chooseEntry(host, state, page, count, screen::kBrowsedSubPagePlace, screen::kSubPageList);
  if (!chosen) return;
  if (!store::isProgramEntry(chosen->record) && chosen->record.driveSpec != "*")
    return refuseEntry(host, state);
  if (!entryAllows(host, state, chosen->record)) return;
  launchChosen(host, state, page, chosen->position);
  // Only an entry that launched nothing comes back from the launch.
  screen::setColours(host.console(), screen::kPlainText);
}

// The list of the main page and the chosen entry, acted on while the page
// is open: the position of a page link whose sub-page comes next, once
// the main page is closed; none when the command ends here.
std::optional<int> browseMainPage(platform::Host& host, MenuState& state) {
  const store::OpenPage page = store::openPage(host.files(), store::kMainPageExtension);
  const std::optional<ChosenEntry> chosen = chooseEntry(
      host, state, page, page.countEntries(false), screen::kMainPagePlace, screen::kProgramsList);
  if (!chosen) return std::nullopt;
  const std::string& drive = chosen->record.driveSpec;
  const char kind = drive.empty() ? '\0' : platform::asciiUpper(drive[0]);
  // The entry's own password comes before the page-link test, so a page
  // link's password guards its sub-page.
  if (kind != '*' && kind != 'P' && !store::isProgramEntry(chosen->record)) {
    refuseEntry(host, state);
    return std::nullopt;
  }
  if (kind == '*' || !entryAllows(host, state, chosen->record)) return std::nullopt;
  if (kind == 'P') return chosen->position;
  launchChosen(host, state, page, chosen->position);
  return std::nullopt;
}

}  // namespace

void browsePrograms(platform::Host& host, MenuState& state) {
  screen::flushKeyboard(host);
  const std::optional<int> link = browseMainPage(host, state);
  if (link) browseSubPage(host, state, *link);
}

}  // namespace shell
