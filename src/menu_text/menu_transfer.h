// The menus of the current drive taken out as text and put back: every
// page file that exists is exported; an import replaces the pages its text
// names, each as a whole, after keeping the old ones as QUILL.DAT.bak and
// so on, and leaves every other file alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menu_text/menus_text.h"
#include "platform/files.h"

namespace menu_text {

// The page files of \QUILL that exist, the main page first. A refused
// read ends the program with the page's name before the failure.
std::vector<PageBytes> readPages(platform::Files& files);

// The menus text of the current drive's pages; "drive C:" in its comment.
std::string exportMenus(platform::Files& files);

// What an import did: the pages replaced (their old bytes kept) and the
// pages made new.
struct ImportReport {
  std::vector<std::string> replaced;
  std::vector<std::string> created;
};

// Writes the pages: first the backups of those that exist, then each page
// by whole replacement, in the order given. A refused write ends the
// program with the file's name before the failure.
ImportReport writePages(platform::Files& files, const std::vector<PageBytes>& pages);

}  // namespace menu_text
