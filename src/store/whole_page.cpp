// Whole page files: each read through one read-only open of its own.
#include "store/whole_page.h"

#include "platform/file_failure.h"
#include "platform/open_file.h"
#include "store/page_store.h"

namespace store {

std::vector<std::string> allPageExtensions() {
  std::vector<std::string> extensions{kMainPageExtension};
  // Sub-page numbers are main-page positions counted from 1, so the bound is inclusive: 15
  // sub-pages after the main page make 16 names.
  for (int number = 1; number <= kMaxEntries; ++number)
    extensions.push_back(pageExtensionFor(number));
  return extensions;
}

std::optional<std::string> readWholePage(platform::Files& files, const std::string& extension) {
  const std::string name = pageFileName(extension);
  if (!files.findFirst(name)) return std::nullopt;
  const platform::OpenFile page = platform::OpenFile::openRead(files, name);
  const uint64_t length = page.length();
  if (length > kLargestWholePage) {
    throw platform::FileFailure{
        0, "Larger than " + std::to_string(kLargestWholePage) + " bytes: not a page",
        files.hostPath(name)};
  }
  return page.read(0, static_cast<size_t>(length));
}

std::string backupFileName(const std::string& extension) {
  return pageFileName(extension) + ".bak";
}

}  // namespace store
