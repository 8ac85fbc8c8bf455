// The list every maintenance command starts from: the page named by
// pageExtension opened afresh, so that a change saved by an earlier pass
// shows at once, and its titles put into the item table.
#include <algorithm>

#include "maintenance/maintenance.h"

namespace maintenance {

int openPageList(MaintenanceContext& context, bool withNewSlot) {
  platform::Files& files = context.host.files();
  store::PageState& page = context.page;
  store::closePage(files, page);
  page.currentRecordNumber = 0;
  store::openPage(files, page);
  const int count = store::countEntries(files, page, withNewSlot);
  context.itemTexts.assignFrom(store::loadTitles(files, page));
  return std::min(count, store::kMaxEntries);
}

}  // namespace maintenance
