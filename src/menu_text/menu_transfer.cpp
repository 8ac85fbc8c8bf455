// Export on the files of the current drive, through the page store's
// whole-page reads.
#include "menu_text/menu_transfer.h"

#include <cerrno>
#include <optional>

#include "platform/file_failure.h"
#include "store/page_store.h"
#include "store/whole_page.h"

namespace menu_text {

std::vector<PageBytes> readPages(platform::Files& files) {
  std::vector<PageBytes> pages;
  for (const std::string& extension : store::allPageExtensions()) {
    const std::optional<std::string> bytes = store::readWholePage(files, extension);
    // A page that yields no bytes leaves no placeholder, so an index into the result doesn't tell
    // which page it is; the extension stored beside the bytes does.
    if (bytes) pages.push_back({extension, *bytes});
  }
  return pages;
}

std::string exportMenus(platform::Files& files) {
  // Tested before the reads, since an empty page list still gives a well-formed text of comments
  // and format line, and a missing directory could pass for a drive without menus.
  if (!files.findFirst("\\QUILL"))
    throw platform::FileFailure{ENOENT, "Path not found", files.hostPath("\\QUILL")};
  const std::vector<PageBytes> pages = readPages(files);
  return menusText(pages, std::string("drive ") + files.currentDrive() + ":");
}

}  // namespace menu_text
