// Export and import on the files of the current drive, through the page
// store's whole-page reads and replacements.
#include "menu_text/menu_transfer.h"

#include <optional>

#include "platform/program_end.h"
#include "store/page_store.h"
#include "store/whole_page.h"

namespace menu_text {
namespace {

// Runs a file step; a refusal ends the program naming the file first.
template <typename Step>
auto naming(const std::string& fileName, Step step) {
  try {
    // The deduced return type lets this serve steps that give a value and steps that give none,
    // such as the page replacement below.
    return step();
  } catch (const platform::ProgramEnd& end) {
    // The status is kept; only the message gains the name, as in "QUILL.003: " before the failure.
    throw platform::ProgramEnd{end.status, fileName + ": " + end.message};
  }
}

std::string shortName(const std::string& extension) { return "QUILL." + extension; }

}  // namespace

std::vector<PageBytes> readPages(platform::Files& files) {
  std::vector<PageBytes> pages;
  for (const std::string& extension : store::allPageExtensions()) {
    const std::optional<std::string> bytes =
        naming(shortName(extension), [&] { return store::readWholePage(files, extension); });
    // A page for which the read gives no value is skipped, so the result may be shorter than the
    // list of extensions, or empty.
    if (bytes) pages.push_back({extension, *bytes});
  }
  return pages;
}

std::string exportMenus(platform::Files& files) {
  // Tells a missing directory from one that merely holds no pages, which goes on with an empty
  // list.
  if (!files.findFirst("\\QUILL")) throw platform::ProgramEnd{1, "\\QUILL: Path not found"};
  const std::vector<PageBytes> pages = readPages(files);
  return menusText(pages, std::string("drive ") + files.currentDrive() + ":");
}

ImportReport writePages(platform::Files& files, const std::vector<PageBytes>& pages) {
  ImportReport report;
  // All backups are made before the first page is replaced, so a refused backup ends the program
  // with every page still as it was.
  for (const PageBytes& page : pages) {
    const bool kept = naming(shortName(page.extension) + ".bak",
                             [&] { return store::backUpPage(files, page.extension); });
    (kept ? report.replaced : report.created).push_back(shortName(page.extension));
  }
  // A refusal here leaves the earlier pages of the list already replaced, and no report is
  // returned.
  for (const PageBytes& page : pages)
    naming(shortName(page.extension),
           [&] { store::replaceWholePage(files, page.extension, page.bytes); });
  return report;
}

}  // namespace menu_text
