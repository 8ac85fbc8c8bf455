// The Delete step: a picked program entry is cleared at once; a page link
// offers to delete itself together with its sub-page file (after a
// question) or to go into the sub-page and clear one of its entries.
// Records are only ever overwritten with cleared entries, never removed.
#include <array>
#include <string>

#include "maintenance/maintenance.h"
#include "screen/list_places.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "screen/windows.h"

namespace maintenance {
namespace {

enum Action { kLeave = 0, kDeletePage = 1, kProceed = 2 };

int chooseDeleteAction(MaintenanceContext& context) {
  const std::array<std::string, 2> items = {"  ^Delete Option and Page  ",
                                             "  ^Proceed to Page         "};
  return screen::runSelectionList(context.host, items, screen::kLinkChoicePlace.column,
                                  screen::kLinkChoicePlace.row, '^', screen::kChoiceList);
}

// Y keeps the deletion, N turns it into going into the page; any other key
// leaves, with the question window left standing until the next redraw.
int confirmDeletion(MaintenanceContext& context) {
  platform::VideoMemory& video = context.host.video();
  constexpr screen::Rect kQuestion{10, 12, 12, 69};
  screen::drawWindow(video, kQuestion, screen::Frame::Double, screen::kMessageText, "");
  screen::dropShadow(video, screen::shadowOf(kQuestion));
  screen::attendWithin(context.host.console(), kQuestion);
  int column = 15;
  std::string key;
  screen::askKey(context.host, 11, column, screen::kMessageText,
                 "Are you sure you want to delete a page option ?", key, context.errorSound);
  const char answer = key.empty() ? '\0' : key[0];
  if (answer == 'Y' || answer == 'y') return kDeletePage;
  if (answer == 'N' || answer == 'n') return kProceed;
  return kLeave;
}

// The link is cleared and written first; its sub-page file goes after it.
void deleteLinkAndPage(MaintenanceContext& context) {
  platform::Files& files = context.host.files();
  store::PageState& page = context.page;
  store::clearRecord(files, page);
  page.linkPosition = page.currentRecordNumber;
  page.pageExtension = store::pageExtensionFor(page.linkPosition);
  const std::string name = store::pageFileName(page.pageExtension);
  if (screen::fileExists(files, name)) files.remove(name);
}

void deleteInSubPage(MaintenanceContext& context, int position) {
  if (editSubPage(context, position) == SubPageOutcome::Chosen) {
    store::clearRecord(context.host.files(), context.page);
  }
}

}  // namespace

void deleteEntry(MaintenanceContext& context) {
  screen::saveScreen(context.host.video(), context.screenBuffer);
  if (!store::isPageLink(context.page.working)) {
    store::clearRecord(context.host.files(), context.page);  // no question for a program entry
    return;
  }
  int action = chooseDeleteAction(context);
  screen::restoreScreen(context.host.video(), context.screenBuffer);
  if (action == kLeave) return;
  if (action == kDeletePage) {
    action = confirmDeletion(context);
    if (action == kLeave) return;
  }
  screen::restoreScreen(context.host.video(), context.screenBuffer);
  if (action == kDeletePage) {
    deleteLinkAndPage(context);
  } else {
    deleteInSubPage(context, context.page.currentRecordNumber);
  }
}

}  // namespace maintenance
