// The Move command: two picks on the main page exchange two entries, and
// the sub-page files travel with their page links (the first one parked
// under \QUILL\QUILL.TMP between the picks); or, through a page link, two
// entries of its sub-page exchange places without any file being renamed.
// Each file step comes after an intent on disk says what it is part of
// (move_intent.h), so that an interrupted Move is finished or undone; a
// step refused between the park and the exchange's intent undoes the park
// at once.
#include <array>
#include <cerrno>
#include <optional>
#include <string>

#include "maintenance/maintenance.h"
#include "platform/file_failure.h"
#include "screen/list_places.h"
#include "screen/palette.h"
#include "screen/text_output.h"

namespace maintenance {
namespace {

constexpr int kRescueSlots = 99;  // \QUILL\QUILL.T01 to .T99

// Opens the page named by pageExtension afresh and lets the user pick one
// of its entries (at most 15). The list's result: 0 when it was left.
int pickFromPage(MaintenanceContext& context, screen::ListPlace place) {
  const int count = openPageList(context, false);
  return screen::runSelectionList(context.host, context.itemTexts.lines(count), place.column,
                                  place.row, '^', screen::kMaintenanceList);
}

std::string rescueName(int slot) {
  const std::string digits = std::to_string(slot);
  return store::pageFileName("T" + std::string(2 - digits.size(), '0') + digits);
}

// A parked file that this run did not park was left by an interrupted
// earlier move; no number is known to give it back. It goes to the first
// free \QUILL\QUILL.T01 to .T99, so that its contents are kept, no other
// file is replaced and later picks can park again. With all 99 names taken
// it stays where it is.
void rescueStaleParking(platform::Files& files) {
  if (!screen::fileExists(files, kParkingName)) return;
  for (int slot = 1; slot <= kRescueSlots; ++slot) {
    const std::string name = rescueName(slot);
    if (screen::fileExists(files, name)) continue;
    files.rename(kParkingName, name);
    return;
  }
}

// The intent of the first pick alone, as the pick state holds it.
MoveIntent firstPickIntent(const MoveState& move) {
  MoveIntent intent;
  intent.first = move.pickedPosition;
  intent.parked = move.parked;
  return intent;
}

// A list of the main page was left: the file parked by this run's first
// pick gets its own number back; a stale parked file is moved aside.
void leaveMainPage(platform::Files& files, const MoveState& move) {
  if (move.picked) giveParkedBack(files, firstPickIntent(move));
  if (!move.parked) rescueStaleParking(files);
}

// The two-line list for a page link: 1 move it with its page, 2 proceed
// to its page, 0 left. The rows under the list are put back afterwards.
int chooseLinkAction(MaintenanceContext& context) {
  const std::array<std::string, 2> items = {"  ^Move Option and Page  ",
                                             "  ^Proceed to Page       "};
  const int action =
      screen::runSelectionList(context.host, items, screen::kLinkChoicePlace.column,
                               screen::kLinkChoicePlace.row, '^', screen::kChoiceList);
  screen::restoreScreen(context.host.video(), context.screenBuffer);
  return action;
}

// Undoes the first pick after a later step of this Move was refused, before
// that refusal ends the program: the parked file gets its own number back
// and the intent goes. Should the host refuse this too, the first refusal
// is the one reported and the intent stays for the next start to undo.
void undoFirstPick(platform::Files& files, const MoveState& move) {
  try {
    if (files.isFile(kIntentName)) giveParkedBack(files, firstPickIntent(move));
  } catch (const platform::FileFailure&) {}
}

// Runs a step of the Move taken after the first pick and before the
// exchange is on record; a refusal undoes the first pick at once.
template <typename Step>
auto undoingTheFirstPickIfRefused(platform::Files& files, const MoveState& move, Step step) {
  try {
    return step();
  } catch (const platform::FileFailure&) {
    undoFirstPick(files, move);
    throw;
  }
}

// First pick of the entry at position (already in the working copy): its
// sub-page file, if one exists, is parked once the intent says so. Before
// anything is written, the main page (the one file the Move writes into)
// must take the record's bytes: a page its user may not write, or a full
// disk, refuses the Move with nothing parked. A parking name taken already
// (by an interrupted move of an older run) is refused as the host refuses a
// rename onto it, with both files kept.
void pickFirst(MaintenanceContext& context, MoveState& move, int position) {
  platform::Files& files = context.host.files();
  store::PageState& page = context.page;
  store::reserveRecord(files, page, position);
  page.linkPosition = position;
  page.pageExtension = store::pageExtensionFor(position);
  move.parked = screen::fileExists(files, store::pageFileName(page.pageExtension));
  if (move.parked && screen::fileExists(files, kParkingName))
    throw platform::FileFailure{EEXIST, "File already exists", files.hostPath(kParkingName)};
  move.pickedPosition = position;
  move.pickedRecord = page.working;
  move.picked = true;
  undoingTheFirstPickIfRefused(files, move, [&] {
    const MoveIntent intent = firstPickIntent(move);
    recordIntent(files, intent);
    parkFirst(files, intent);
  });
}

// The exchange of records first and second of the open page (the second
// already in the working copy, the first picked before) put on record:
// room for both records is made sure of, the open page closed and the
// intent written. So a full disk refuses the exchange before any file has
// changed its name, and from the intent on a crash leaves it to be
// finished.
MoveIntent recordExchange(platform::Files& files, store::PageState& page, MoveIntent intent,
                          const MoveState& move) {
  intent.second = page.currentRecordNumber;
  intent.atFirst = page.working.toBytes();
  intent.atSecond = move.pickedRecord.toBytes();
  store::reserveRecord(files, page, intent.first);
  store::reserveRecord(files, page, intent.second);
  store::closePage(files, page);
  recordIntent(files, intent);
  return intent;
}

void exchange(platform::Files& files, store::PageState& page, const MoveIntent& intent,
              const MoveState& move) {
  completeExchange(files, recordExchange(files, page, intent, move));
  page.working = move.pickedRecord;
}

// Second pick at position, put on record: the second entry's file is to
// take the first entry's number, then the parked file the second's; then
// the records are written, the second entry's first.
MoveIntent recordSecondPick(MaintenanceContext& context, const MoveState& move, int position) {
  platform::Files& files = context.host.files();
  store::PageState& page = context.page;
  store::readRecord(files, page, position);
  page.linkPosition = position;
  page.pageExtension = store::pageExtensionFor(position);
  MoveIntent intent = firstPickIntent(move);
  const std::string secondName = store::pageFileName(page.pageExtension);
  intent.carried = position != move.pickedPosition && screen::fileExists(files, secondName);
  return recordExchange(files, page, intent, move);
}

void endCommand(MaintenanceContext& context) {
  store::closePage(context.host.files(), context.page);
  context.page.pageExtension = store::kMainPageExtension;
}

// The first pass of the Move command on the main page: true when an entry
// was picked there, for the second pass; false when the command has ended.
bool firstPass(MaintenanceContext& context, MoveState& move) {
  platform::Files& files = context.host.files();
  context.page.pageExtension = store::kMainPageExtension;
  const int position = pickFromPage(context, screen::kMainPagePlace);
  if (position < 1 || position > store::kMaxEntries) {
    leaveMainPage(files, move);
    endCommand(context);
    return false;
  }
  context.page.currentRecordNumber = position;
  store::readRecord(files, context.page, position);
  screen::saveScreen(context.host.video(), context.screenBuffer);
  if (store::isPageLink(context.page.working)) {
    const int action = chooseLinkAction(context);
    if (action == 0) {  // nothing was changed
      endCommand(context);
      return false;
    }
    if (action == 2) {
      screen::restoreScreen(context.host.video(), context.screenBuffer);
      swapInSubPage(context, move, position);  // which ends the command
      return false;
    }
  }
  pickFirst(context, move, position);
  return true;
}

// The second pass: the list comes back, unchanged, for the second pick.
// Until the exchange is on record, a refused step undoes the first pick.
void secondPass(MaintenanceContext& context, const MoveState& move) {
  platform::Files& files = context.host.files();
  context.page.pageExtension = store::kMainPageExtension;
  const std::optional<MoveIntent> intent =
      undoingTheFirstPickIfRefused(files, move, [&]() -> std::optional<MoveIntent> {
        const int position = pickFromPage(context, screen::kMainPagePlace);
        if (position < 1 || position > store::kMaxEntries) return std::nullopt;
        context.page.currentRecordNumber = position;
        return recordSecondPick(context, move, position);
      });
  if (intent) {
    completeExchange(files, *intent);
    context.page.working = move.pickedRecord;
  } else {
    leaveMainPage(files, move);
  }
  endCommand(context);
}

}  // namespace

void moveEntries(MaintenanceContext& context) {
  MoveState move;
  screen::ScreenBuffer before;  // the screen as the command found it
  screen::saveScreen(context.host.video(), before);
  if (firstPass(context, move)) secondPass(context, move);
  screen::restoreScreen(context.host.video(), before);
}

void swapInSubPage(MaintenanceContext& context, MoveState& move, int position) {
  platform::Files& files = context.host.files();
  store::PageState& page = context.page;
  page.linkPosition = position;
  page.pageExtension = store::pageExtensionFor(position);
  move.reset();  // nothing picked in the sub-page yet
  for (;;) {
    const int entry = pickFromPage(context, screen::kMovedSubPagePlace);
    if (entry < 1 || entry > store::kMaxEntries) break;
    page.currentRecordNumber = entry;
    store::readRecord(files, page, entry);
    if (!move.picked) {
      move.pickedPosition = entry;
      move.pickedRecord = page.working;
      move.picked = true;
      continue;
    }
    MoveIntent intent;
    intent.pageExtension = page.pageExtension;
    intent.first = move.pickedPosition;
    exchange(files, page, intent, move);
    break;
  }
  endCommand(context);
}

}  // namespace maintenance
