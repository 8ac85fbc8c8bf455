// The steps of an import. Staging writes QUILL.<ext>.new for each page
// (with the old page's permissions); the intent names the pages; then,
// page by page, the old page is renamed to QUILL.<ext>.old and the new one
// to its name, and, once every page stands, each .old replaces its .bak.
// Each step is taken only while the disk shows it still to be done, so a
// run finishing an interrupted import can take them all again in order.
#include "maintenance/page_import.h"

#include <algorithm>
#include <cerrno>

#include "maintenance/move_intent.h"
#include "platform/ascii.h"
#include "platform/file_failure.h"
#include "platform/open_file.h"
#include "store/page_store.h"
#include "store/whole_page.h"

namespace maintenance {
namespace {

constexpr std::string_view kQuillFolder = "\\QUILL";
constexpr std::string_view kHeading = "QUILL import intent\n";
constexpr std::string_view kPagesKey = "pages";
constexpr std::string_view kEnd = "end\n";
constexpr size_t kLongestIntent = 4096;

std::string pageName(const std::string& extension) { return store::pageFileName(extension); }
std::string stagedName(const std::string& extension) { return pageName(extension) + ".new"; }
std::string oldName(const std::string& extension) { return pageName(extension) + ".old"; }

bool isPageExtension(std::string_view extension) {
  const std::vector<std::string> all = store::allPageExtensions();
  return std::find(all.begin(), all.end(), extension) != all.end();
}

// A target that cannot take its new file refuses the import before
// anything is written: a folder or another file that is no regular file
// in its place, or one its user may not replace (a read-only file too).
void checkReplaceable(platform::Files& files, const std::string& name) {
  if (!files.findFirst(name)) return;
  if (!files.isFile(name))
    throw platform::FileFailure{ENOENT, "File not found", files.hostPath(name)};
  if (!files.mayReplace(name))
    throw platform::FileFailure{EACCES, "Permission denied", files.hostPath(name)};
}

// Only a file goes: a folder of that name is nothing an import made.
void removeIfThere(platform::Files& files, const std::string& name) {
  if (files.isFile(name)) files.remove(name);
}

// Removes what staging wrote after a refusal; a second refusal here
// leaves the rest to the next holder of the lock.
void removeStagedQuietly(platform::Files& files) {
  try {
    removeStagedPages(files);
  } catch (const platform::FileFailure&) {
  }
}

void stage(platform::Files& files, const std::vector<menu_text::PageBytes>& pages) {
  for (const menu_text::PageBytes& page : pages) {
    checkReplaceable(files, pageName(page.extension));
    checkReplaceable(files, store::backupFileName(page.extension));
  }
  for (const menu_text::PageBytes& page : pages) {
    files.replaceWhole(stagedName(page.extension), page.bytes);
    if (files.isFile(pageName(page.extension)))
      files.copyPermissions(pageName(page.extension), stagedName(page.extension));
  }
}

// The new page takes its name, the old one (if any) standing aside first.
void putInPlace(platform::Files& files, const std::string& extension) {
  if (!files.isFile(stagedName(extension))) return;
  if (files.isFile(pageName(extension)) && !files.isFile(oldName(extension)))
    files.rename(pageName(extension), oldName(extension));
  if (!files.isFile(pageName(extension))) files.rename(stagedName(extension), pageName(extension));
}

// The old page becomes the backup.
void keepOld(platform::Files& files, const std::string& extension) {
  if (!files.isFile(oldName(extension))) return;
  removeIfThere(files, store::backupFileName(extension));
  files.rename(oldName(extension), store::backupFileName(extension));
}

void carryOut(platform::Files& files, const std::vector<std::string>& extensions) {
  for (const std::string& extension : extensions) putInPlace(files, extension);
  for (const std::string& extension : extensions) keepOld(files, extension);
  clearIntent(files);
}

}  // namespace

std::string importIntentText(const std::vector<std::string>& extensions) {
  std::string text(kHeading);
  text += kPagesKey;
  for (const std::string& extension : extensions) text += " " + extension;
  return text + "\n" + std::string(kEnd);
}

std::vector<std::string> parseImportIntent(std::string_view text) {
  if (!text.starts_with(kHeading) || !text.ends_with(kEnd)) return {};
  text.remove_prefix(kHeading.size());
  text.remove_suffix(kEnd.size());
  if (!text.starts_with(kPagesKey) || !text.ends_with('\n')) return {};
  std::string_view list = text.substr(kPagesKey.size(), text.size() - kPagesKey.size() - 1);
  std::vector<std::string> extensions;
  while (!list.empty()) {
    if (list.size() < 4 || list[0] != ' ') return {};
    const std::string extension(list.substr(1, 3));
    const bool twice =
        std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
    if (!isPageExtension(extension) || twice) return {};
    extensions.push_back(extension);
    list.remove_prefix(4);
  }
  return extensions;
}

bool isImportIntent(std::string_view text) { return text.starts_with(kHeading); }

menu_text::ImportReport importPages(platform::Files& files,
                                    const std::vector<menu_text::PageBytes>& pages) {
  menu_text::ImportReport report;
  std::vector<std::string> extensions;
  for (const menu_text::PageBytes& page : pages) {
    const std::string name = "QUILL." + page.extension;
    (files.isFile(pageName(page.extension)) ? report.replaced : report.created).push_back(name);
    extensions.push_back(page.extension);
  }
  if (pages.empty()) return report;
  removeStagedPages(files);
  try {
    stage(files, pages);
    files.replaceWhole(kIntentName, importIntentText(extensions));
  } catch (const platform::FileFailure&) {
    if (!files.isFile(kIntentName)) removeStagedQuietly(files);
    throw;
  }
  carryOut(files, extensions);
  return report;
}

// An intent that does not parse describes nothing: it goes, and with it
// whatever was staged.
void finishInterruptedImport(platform::Files& files) {
  const std::string text =
      platform::OpenFile::openRead(files, kIntentName).read(0, kLongestIntent + 1);
  const std::vector<std::string> extensions =
      text.size() > kLongestIntent ? std::vector<std::string>() : parseImportIntent(text);
  if (extensions.empty()) {
    clearIntent(files);
    removeStagedPages(files);
    return;
  }
  carryOut(files, extensions);
}

// The intent's first line tells an import from a Move.
void finishInterruptedChange(platform::Files& files) {
  if (!files.isFile(kIntentName)) return removeStagedPages(files);
  const std::string opening =
      platform::OpenFile::openRead(files, kIntentName).read(0, kHeading.size());
  if (isImportIntent(opening)) return finishInterruptedImport(files);
  finishInterruptedMove(files);
  removeStagedPages(files);
}

// Taking the change lock comes here every time, so \QUILL is listed once
// and only the names it holds are looked at further.
void removeStagedPages(platform::Files& files) {
  const std::vector<std::string> present = files.namesIn(kQuillFolder);
  const auto listed = [&](const std::string& dosName) {
    return std::any_of(present.begin(), present.end(), [&](const std::string& entry) {
      return platform::sameIgnoringCase(std::string(kQuillFolder) + "\\" + entry, dosName);
    });
  };
  for (const std::string& extension : store::allPageExtensions()) {
    for (const std::string& name : {stagedName(extension), oldName(extension)})
      if (listed(name)) removeIfThere(files, name);
  }
}

}  // namespace maintenance
