// Whole page files: read through one read-only open, replaced through the
// file services' whole-file replacement, the old page kept beside it.
#include "store/whole_page.h"

#include "platform/file_failure.h"
#include "store/page_store.h"

namespace store {

std::vector<std::string> allPageExtensions() {
  std::vector<std::string> extensions{kMainPageExtension};
  for (int number = 1; number <= kMaxEntries; ++number)
    extensions.push_back(pageExtensionFor(number));
  return extensions;
}

std::optional<std::string> readWholePage(platform::Files& files, const std::string& extension) {
  const std::string name = pageFileName(extension);
  if (!files.findFirst(name)) return std::nullopt;
  const platform::FileHandle handle = files.openRead(name);
  const uint64_t length = files.length(handle);
  if (length > kLargestWholePage) {
    files.close(handle);
    throw platform::FileFailure{
        0, "Larger than " + std::to_string(kLargestWholePage) + " bytes: not a page",
        files.hostPath(name)};
  }
  std::string bytes = files.read(handle, 0, static_cast<size_t>(length));
  files.close(handle);
  return bytes;
}

void replaceWholePage(platform::Files& files, const std::string& extension,
                      std::string_view bytes) {
  files.replaceWhole(pageFileName(extension), bytes);
}

std::string backupFileName(const std::string& extension) {
  return pageFileName(extension) + ".bak";
}

bool backUpPage(platform::Files& files, const std::string& extension) {
  const std::optional<std::string> old = readWholePage(files, extension);
  if (!old) return false;
  files.replaceWhole(backupFileName(extension), *old);
  return true;
}

}  // namespace store
