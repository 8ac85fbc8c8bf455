// The menus of the current drive taken out as text: every page file that
// exists is exported. What an import reports is kept here too; the import
// itself puts its pages in place as one change (maintenance/page_import.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menu_text/menus_text.h"
#include "platform/files.h"

namespace menu_text {

// The page files of \QUILL that exist, the main page first. A refused
// read throws its FileFailure, which names the page's host path.
std::vector<PageBytes> readPages(platform::Files& files);

// The menus text of the current drive's pages; "drive C:" in its comment.
// Without \QUILL: "Path not found" for its host path.
std::string exportMenus(platform::Files& files);

// What an import did: the pages replaced (their old bytes kept) and the
// pages made new.
struct ImportReport {
  std::vector<std::string> replaced;
  std::vector<std::string> created;
};

}  // namespace menu_text
