// The Move command: two picks on the main page exchange two entries, and
// the sub-page files travel with their page links (the first one parked
// under \QUILL\QUILL.TMP between the picks); or, through a page link, two
// entries of its sub-page exchange places without any file being renamed.
#include <string>

#include "maintenance/maintenance.h"
#include "screen/palette.h"
#include "screen/text_output.h"

namespace maintenance {
namespace {

constexpr int kMainPageColumn = 20;
constexpr int kSubPageColumn = 32;
constexpr int kListRow = 4;
constexpr int kRescueSlots = 99;  // \QUILL\QUILL.T01 to .T99

// Opens the page named by pageExtension afresh and lets the user pick one
// of its entries (at most 15). The list's result: 0 when it was left.
int pickFromPage(MaintenanceContext& context, int column) {
  const int count = openPageList(context, false);
  return screen::runSelectionList(context.host, context.itemTexts, count, column, kListRow, '^',
                                  screen::kMaintenanceList);
}

// Renames from to to when a file of that name exists; true when it did.
bool renameIfPresent(platform::Files& files, const std::string& from, const std::string& to) {
  if (!screen::fileExists(files, from)) return false;
  files.rename(from, to);
  return true;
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

// A list of the main page was left: the file parked by this run's first
// pick gets its own number back; a stale parked file is moved aside.
void leaveMainPage(platform::Files& files, MoveState& move) {
  if (move.parked) {
    renameIfPresent(files, kParkingName, store::pageFileName(move.parkedExtension));
    move.parked = false;
    return;
  }
  rescueStaleParking(files);
}

// The two-line list for a page link: 1 move it with its page, 2 proceed
// to its page, 0 left. The rows under the list are put back afterwards.
int chooseLinkAction(MaintenanceContext& context) {
  context.itemTexts[1] = "  ^Move Option and Page  ";
  context.itemTexts[2] = "  ^Proceed to Page       ";
  const int action = screen::runSelectionList(context.host, context.itemTexts, 2, 26, 11, '^',
                                              screen::kChoiceList);
  screen::restoreScreen(context.host.video(), context.screenBuffer);
  return action;
}

// First pick of the entry at position (already in the working copy): its
// sub-page file, if one exists, is parked. The host refuses the park when
// the parking name is taken, which ends the program with both files kept.
void pickFirst(MaintenanceContext& context, MoveState& move, int position) {
  store::PageState& page = context.page;
  page.linkPosition = position;
  page.pageExtension = store::pageExtensionFor(position);
  move.parkedExtension = page.pageExtension;
  move.parked = renameIfPresent(context.host.files(), store::pageFileName(page.pageExtension),
                                kParkingName);
  move.pickedPosition = position;
  move.pickedRecord = page.working;
  move.picked = true;
}

// Record number (from 1) put into the bytes of a page; bytes it reaches
// past the end are zeros, as when the record is written into the file.
void putRecord(std::string& bytes, int number, const store::OptionRecord& record) {
  const size_t position = static_cast<size_t>(number - 1) * store::kRecordLength;
  if (bytes.size() < position + store::kRecordLength)
    bytes.resize(position + store::kRecordLength, '\0');
  bytes.replace(position, store::kRecordLength, record.toBytes());
}

// The exchange's two records written as one replacement of the whole page
// file named by extension (the open page, closed here), so that a refused
// write leaves the page as it was, never half exchanged.
void writeExchange(platform::Files& files, store::PageState& page, const std::string& extension,
                   int first, const store::OptionRecord& atFirst, int second,
                   const store::OptionRecord& atSecond) {
  std::string bytes = files.read(page.openPage, 0, files.length(page.openPage));
  putRecord(bytes, first, atFirst);
  putRecord(bytes, second, atSecond);
  store::closePage(files, page);
  files.replaceWhole(store::pageFileName(extension), bytes);
}

// Second pick at position: the second entry's file takes the first entry's
// number, then the parked file takes the second's; then the records are
// written, the second entry's first, both in one replacement of the page.
void exchangeWithPicked(MaintenanceContext& context, MoveState& move, int position) {
  platform::Files& files = context.host.files();
  store::PageState& page = context.page;
  store::readRecord(files, page, position);
  page.linkPosition = position;
  page.pageExtension = store::pageExtensionFor(position);
  const std::string secondName = store::pageFileName(page.pageExtension);
  renameIfPresent(files, secondName, store::pageFileName(move.parkedExtension));
  if (move.parked) renameIfPresent(files, kParkingName, secondName);
  move.parked = false;
  writeExchange(files, page, store::kMainPageExtension, move.pickedPosition, page.working,
                position, move.pickedRecord);
  page.working = move.pickedRecord;
  page.currentRecordNumber = position;
}

void endCommand(MaintenanceContext& context) {
  store::closePage(context.host.files(), context.page);
  context.page.pageExtension = store::kMainPageExtension;
}

// The passes of the Move command on the main page.
void runMainPagePasses(MaintenanceContext& context, MoveState& move) {
  platform::Files& files = context.host.files();
  for (;;) {
    context.page.pageExtension = store::kMainPageExtension;
    const int position = pickFromPage(context, kMainPageColumn);
    if (position < 1 || position > store::kMaxEntries) {
      leaveMainPage(files, move);
      break;
    }
    context.page.currentRecordNumber = position;
    if (move.picked) {
      exchangeWithPicked(context, move, position);
      break;
    }
    store::readRecord(files, context.page, position);
    screen::saveScreen(context.host.video(), context.screenBuffer);
    if (store::isPageLink(context.page.working)) {
      const int action = chooseLinkAction(context);
      if (action == 0) {  // nothing was changed
        endCommand(context);
        return;
      }
      if (action == 2) {
        screen::restoreScreen(context.host.video(), context.screenBuffer);
        swapInSubPage(context, move, position);  // which ends the command
        return;
      }
    }
    pickFirst(context, move, position);  // the list comes back for the second pick
  }
  endCommand(context);
}

}  // namespace

void moveEntries(MaintenanceContext& context, MoveState& move) {
  move.reset();
  screen::ScreenBuffer before;  // the screen as the command found it
  screen::saveScreen(context.host.video(), before);
  runMainPagePasses(context, move);
  screen::restoreScreen(context.host.video(), before);
}

void swapInSubPage(MaintenanceContext& context, MoveState& move, int position) {
  platform::Files& files = context.host.files();
  store::PageState& page = context.page;
  page.linkPosition = position;
  page.pageExtension = store::pageExtensionFor(position);
  move.reset();  // nothing picked in the sub-page yet
  for (;;) {
    const int entry = pickFromPage(context, kSubPageColumn);
    if (entry < 1 || entry > store::kMaxEntries) break;
    page.currentRecordNumber = entry;
    store::readRecord(files, page, entry);
    if (!move.picked) {
      move.pickedPosition = entry;
      move.pickedRecord = page.working;
      move.picked = true;
      continue;
    }
    writeExchange(files, page, page.pageExtension, move.pickedPosition, page.working, entry,
                  move.pickedRecord);
    page.working = move.pickedRecord;
    page.currentRecordNumber = entry;
    break;
  }
  endCommand(context);
}

}  // namespace maintenance
