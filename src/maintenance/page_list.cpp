// The list every maintenance command starts from: the page opened afresh,
// so that a change saved by an earlier pass shows at once, its titles put
// into the item table, and the list shown in the commands' colours; and
// what a two-line list for a page link chose.
#include <algorithm>
#include <utility>

#include "maintenance/maintenance.h"
#include "screen/palette.h"

namespace maintenance {

PageList openPageList(MaintenanceContext& context, const std::string& extension, bool withNewSlot) {
  store::OpenPage page = store::openPage(context.host.files(), extension);
  const int count = page.countEntries(withNewSlot);
  context.itemTexts.assignFrom(store::loadTitles(page));
  return {std::move(page), std::min(count, store::kMaxEntries)};
}

int showPageList(MaintenanceContext& context, int count, screen::ListPlace place) {
  return screen::runSelectionList(context.host, context.itemTexts.lines(count), place.column,
                                  place.row, '^', screen::kMaintenanceList);
}

LinkAction linkActionOf(int listResult) {
  if (listResult == 1) return LinkAction::TheLink;
  if (listResult == 2) return LinkAction::Proceed;
  return LinkAction::Leave;
}

}  // namespace maintenance
