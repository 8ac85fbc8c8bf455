// An import of whole pages as one change, all or nothing: every new page
// is written beside its page first (QUILL.DAT.new), every target checked;
// then an intent in \QUILL (the file a Move keeps its intent in) says the
// import is to be carried out, and renames put the new pages in place and
// the old ones under their backup names. A run killed or refused after the
// intent leaves it to the next holder of the change lock, which carries it
// out; one killed before it leaves the old pages, and the staged copies go.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menu_text/menu_transfer.h"
#include "menu_text/menus_text.h"
#include "platform/files.h"

namespace maintenance {

// Puts the pages in place, the caller holding the change lock: the old
// pages become the backups (QUILL.DAT.bak and so on) only when the import
// is done, and a refusal before the intent changes nothing (throws the
// FileFailure). The pages replaced and made, in the order given.
menu_text::ImportReport importPages(platform::Files& files,
                                    const std::vector<menu_text::PageBytes>& pages);

// The intent's text for these page extensions, and back; the extensions
// are empty for a text that is not a whole import intent.
std::string importIntentText(const std::vector<std::string>& extensions);
std::vector<std::string> parseImportIntent(std::string_view text);
// True when the text opens as an import's intent rather than a Move's.
bool isImportIntent(std::string_view text);

// Carries out the import the intent file describes (the caller holds the
// change lock and has found an import intent there), then removes it.
void finishInterruptedImport(platform::Files& files);
// Removes the staged copies an import killed before its intent left; the
// caller holds the change lock and no import intent stands.
void removeStagedPages(platform::Files& files);

// At a start or before a command that changes the pages (the caller holds
// the change lock): an import left unfinished is carried out, a Move
// finished or undone (finishInterruptedMove), and an import's staged
// copies without an intent removed.
void finishInterruptedChange(platform::Files& files);

}  // namespace maintenance
