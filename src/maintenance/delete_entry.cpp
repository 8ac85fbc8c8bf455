// The Delete step: a picked program entry is cleared at once; a page link
// offers to delete itself together with its sub-page file (after a
// question) or to go into the sub-page and clear one of its entries.
// Records are only ever overwritten with cleared entries, never removed.
#include <array>
#include <string>
#include <utility>

#include "maintenance/maintenance.h"
#include "screen/list_places.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "screen/windows.h"

namespace maintenance {
namespace {

LinkAction chooseDeleteAction(MaintenanceContext& context) {
  const std::array<std::string, 2> items = {"  ^Delete Option and Page  ",
                                            "  ^Proceed to Page         "};
  return linkActionOf(screen::runSelectionList(context.host, items, screen::kLinkChoicePlace.column,
                                               screen::kLinkChoicePlace.row, '^',
                                               screen::kChoiceList));
}

// Y keeps the deletion, N turns it into going into the page; any other key
// leaves, with the question window left standing until the next redraw.
LinkAction confirmDeletion(MaintenanceContext& context) {
  platform::VideoMemory& video = context.host.video();
  constexpr screen::Rect kQuestion{10, 12, 12, 69};
  screen::drawWindow(video, kQuestion, screen::Frame::Double, screen::kMessageText, "");
  screen::dropShadow(video, screen::shadowOf(kQuestion));
  screen::attendWithin(context.host.console(), kQuestion);
  const std::string key =
      screen::askKey(context.host, 11, 15, screen::kMessageText,
                     "Are you sure you want to delete a page option ?", context.errorSound);
  const char answer = key.empty() ? '\0' : key[0];
  if (answer == 'Y' || answer == 'y') return LinkAction::TheLink;
  if (answer == 'N' || answer == 'n') return LinkAction::Proceed;
  return LinkAction::Leave;
}

// The link is cleared and written first, the main page closed; its
// sub-page file goes after it.
void deleteLinkAndPage(platform::Files& files, store::OpenPage mainPage, int position) {
  store::clearRecord(std::move(mainPage), position);
  const std::string name = store::pageFileName(store::pageExtensionFor(position));
  if (screen::fileExists(files, name)) files.remove(name);
}

}  // namespace

bool deleteEntry(MaintenanceContext& context, store::OpenPage mainPage, int position,
                 const store::OptionRecord& entry) {
  screen::saveScreen(context.host.video(), context.screenBuffer);
  if (!store::isPageLink(entry)) {
    store::clearRecord(std::move(mainPage), position);  // no question for a program entry
    return false;
  }
  LinkAction action = chooseDeleteAction(context);
  screen::restoreScreen(context.host.video(), context.screenBuffer);
  if (action == LinkAction::Leave) return false;
  if (action == LinkAction::TheLink) {
    action = confirmDeletion(context);
    if (action == LinkAction::Leave) return false;
  }
  screen::restoreScreen(context.host.video(), context.screenBuffer);
  if (action == LinkAction::Proceed) return true;
  deleteLinkAndPage(context.host.files(), std::move(mainPage), position);
  return false;
}

void deleteInSubPage(MaintenanceContext& context, int linkPosition) {
  SubPageEnd end = editSubPage(context, linkPosition);
  if (end.outcome == SubPageOutcome::Chosen) store::clearRecord(std::move(*end.page), end.position);
}

}  // namespace maintenance
