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
#include <utility>

#include "maintenance/maintenance.h"
#include "platform/file_failure.h"
#include "screen/list_places.h"
#include "screen/palette.h"
#include "screen/text_output.h"

namespace maintenance {
namespace {

constexpr int kRescueSlots = 99;  // \QUILL\QUILL.T01 to .T99

// A page opened afresh and the position the user picked in its list
// (at most 15): 0 when the list was left.
struct Pick {
  store::OpenPage page;
  int position;
  bool made() const { return position >= 1 && position <= store::kMaxEntries; }
};

Pick pickFromPage(MaintenanceContext& context, const std::string& extension,
                  screen::ListPlace place) {
  PageList list = openPageList(context, extension, false);
  const int position = showPageList(context, list.count, place);
  return {std::move(list.page), position};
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

// The two-line list for a page link: move it with its page, proceed to its
// page, or leave. The rows under the list are put back afterwards.
LinkAction chooseLinkAction(MaintenanceContext& context) {
  const std::array<std::string, 2> items = {"  ^Move Option and Page  ",
                                            "  ^Proceed to Page       "};
  const int action =
      screen::runSelectionList(context.host, items, screen::kLinkChoicePlace.column,
                               screen::kLinkChoicePlace.row, '^', screen::kChoiceList);
  screen::restoreScreen(context.host.video(), context.screenBuffer);
  return linkActionOf(action);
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

// First pick of the entry read at position of the open main page: its
// sub-page file, if one exists, is parked once the intent says so. Before
// anything is written, the main page (the one file the Move writes into)
// must take the record's bytes: a page its user may not write, or a full
// disk, refuses the Move with nothing parked. A parking name taken already
// (by an interrupted move of an older run) is refused as the host refuses a
// rename onto it, with both files kept.
void pickFirst(platform::Files& files, const store::OpenPage& mainPage, MoveState& move,
               int position, const store::OptionRecord& entry) {
  mainPage.reserveRecord(position);
  move.parked = screen::fileExists(files, store::pageFileName(store::pageExtensionFor(position)));
  if (move.parked && screen::fileExists(files, kParkingName))
    throw platform::FileFailure{EEXIST, "File already exists", files.hostPath(kParkingName)};
  move.pickedPosition = position;
  move.pickedRecord = entry;
  move.picked = true;
  undoingTheFirstPickIfRefused(files, move, [&] {
    const MoveIntent intent = firstPickIntent(move);
    recordIntent(files, intent);
    parkFirst(files, intent);
  });
}

// The exchange of records first and second of the page (the second read
// at its pick, the first picked before): room for both records is made
// sure of, and the page closed as this returns, before the intent is
// written.
MoveIntent exchangeOf(store::OpenPage&& open, MoveIntent intent, const MoveState& move, int second,
                      const store::OptionRecord& secondRecord) {
  const store::OpenPage page = std::move(open);
  intent.second = second;
  intent.atFirst = secondRecord.toBytes();
  intent.atSecond = move.pickedRecord.toBytes();
  page.reserveRecord(intent.first);
  page.reserveRecord(intent.second);
  return intent;
}

// The exchange of the second pick, the record read at position of the
// open page, with the first put on record: so a full disk refuses it
// before any file has changed its name, and from the intent on a crash
// leaves it to be finished.
MoveIntent recordExchange(platform::Files& files, store::OpenPage page, const MoveIntent& intent,
                          const MoveState& move, int position,
                          const store::OptionRecord& secondRecord) {
  MoveIntent exchange = exchangeOf(std::move(page), intent, move, position, secondRecord);
  recordIntent(files, exchange);
  return exchange;
}

// Second pick at position of the open main page, put on record: the
// second entry's file is to take the first entry's number, then the
// parked file the second's; then the records are written, the second
// entry's first.
MoveIntent recordSecondPick(platform::Files& files, store::OpenPage mainPage, const MoveState& move,
                            int position) {
  const store::OptionRecord second = mainPage.readRecord(position);
  MoveIntent intent = firstPickIntent(move);
  const std::string secondName = store::pageFileName(store::pageExtensionFor(position));
  intent.carried = position != move.pickedPosition && screen::fileExists(files, secondName);
  return recordExchange(files, std::move(mainPage), intent, move, position, second);
}

// How the first pass on the main page ended, its page closed by then: the
// command over, an entry picked for the second pass, or the user on the
// way into the sub-page of the page link at position.
struct FirstPassEnd {
  enum class Next { End, SecondPick, SubPage };
  Next next = Next::End;
  int position = 0;
};

FirstPassEnd firstPass(MaintenanceContext& context, MoveState& move) {
  using Next = FirstPassEnd::Next;
  platform::Files& files = context.host.files();
  const Pick pick = pickFromPage(context, store::kMainPageExtension, screen::kMainPagePlace);
  if (!pick.made()) {
    leaveMainPage(files, move);
    return {};
  }
  const store::OptionRecord entry = pick.page.readRecord(pick.position);
  screen::saveScreen(context.host.video(), context.screenBuffer);
  if (store::isPageLink(entry)) {
    const LinkAction action = chooseLinkAction(context);
    if (action == LinkAction::Leave) return {};  // nothing was changed
    if (action == LinkAction::Proceed) {
      screen::restoreScreen(context.host.video(), context.screenBuffer);
      return {Next::SubPage, pick.position};
    }
  }
  pickFirst(files, pick.page, move, pick.position, entry);
  return {Next::SecondPick, pick.position};
}

// The second pass: the list comes back, unchanged, for the second pick.
// Until the exchange is on record, a refused step undoes the first pick.
void secondPass(MaintenanceContext& context, const MoveState& move) {
  platform::Files& files = context.host.files();
  const std::optional<MoveIntent> intent =
      undoingTheFirstPickIfRefused(files, move, [&]() -> std::optional<MoveIntent> {
        Pick pick = pickFromPage(context, store::kMainPageExtension, screen::kMainPagePlace);
        if (!pick.made()) return std::nullopt;
        return recordSecondPick(files, std::move(pick.page), move, pick.position);
      });
  if (intent) {
    completeExchange(files, *intent);
  } else {
    leaveMainPage(files, move);
  }
}

}  // namespace

void moveEntries(MaintenanceContext& context) {
  MoveState move;
  screen::ScreenBuffer before;  // the screen as the command found it
  screen::saveScreen(context.host.video(), before);
  const FirstPassEnd first = firstPass(context, move);
  if (first.next == FirstPassEnd::Next::SecondPick) secondPass(context, move);
  if (first.next == FirstPassEnd::Next::SubPage) swapInSubPage(context, move, first.position);
  screen::restoreScreen(context.host.video(), before);
}

void swapInSubPage(MaintenanceContext& context, MoveState& move, int linkPosition) {
  platform::Files& files = context.host.files();
  const std::string extension = store::pageExtensionFor(linkPosition);
  move.reset();  // nothing picked in the sub-page yet
  for (;;) {
    Pick pick = pickFromPage(context, extension, screen::kMovedSubPagePlace);
    if (!pick.made()) return;
    const store::OptionRecord entry = pick.page.readRecord(pick.position);
    if (!move.picked) {
      move.pickedPosition = pick.position;
      move.pickedRecord = entry;
      move.picked = true;
      continue;
    }
    MoveIntent intent;
    intent.pageExtension = extension;
    intent.first = move.pickedPosition;
    completeExchange(
        files, recordExchange(files, std::move(pick.page), intent, move, pick.position, entry));
    return;
  }
}

}  // namespace maintenance
