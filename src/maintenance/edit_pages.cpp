// The Edit and Add commands: the list of the main page, the choice between
// a page link itself and its page, the list of one sub-page, the form for
// the picked entry and the question whether to save it and go on. Each
// pass starts from a freshly opened page, so a saved change shows at once.
#include <array>
#include <string>
#include <utility>

#include "editor/menu_parameters_form.h"
#include "maintenance/maintenance.h"
#include "platform/ascii.h"
#include "screen/list_places.h"
#include "screen/palette.h"
#include "screen/windows.h"

namespace maintenance {
namespace {

// The answer to the question after the form.
enum class Answer { Save, SaveAndGoOn, Leave };

// The question stands inside the form's window, on the row its layout
// keeps for it.
Answer askToContinue(MaintenanceContext& context) {
  const std::string key =
      screen::askKey(context.host, context.form.questionRow, 24, screen::kFormText,
                     "Do you wish to continue?", context.errorSound);
  const char answer = key.empty() ? '\0' : platform::asciiUpper(key[0]);
  if (answer == 'S') return Answer::Save;
  if (answer == 'Y') return Answer::SaveAndGoOn;
  return Answer::Leave;
}

// Writes the edited entry in its place after S or Y; true when the user
// goes on with another pass (Y), the backdrop then drawn afresh beneath
// the next list.
bool saveAndGoOn(MaintenanceContext& context, const store::PickedEntry& entry,
                 const store::OptionRecord& record) {
  const Answer answer = askToContinue(context);
  if (answer == Answer::Leave) return false;
  store::saveRecord(context.host.files(), entry, record);
  if (answer == Answer::Save) return false;
  screen::drawBackdrop(context.host.console());
  return true;
}

// The page listed with the new slot in add mode.
PageList openAndLoad(MaintenanceContext& context, const std::string& extension) {
  return openPageList(context, extension, context.command == PageCommand::Add);
}

// The page-link choice, with rows 1 to 25 put back as they were after it;
// any other entry is edited itself.
LinkAction chooseWithScreenKept(MaintenanceContext& context, bool pageLink) {
  screen::saveScreen(context.host.video(), context.screenBuffer);
  const LinkAction action = pageLink ? choosePageAction(context) : LinkAction::TheLink;
  screen::restoreScreen(context.host.video(), context.screenBuffer);
  return action;
}

// Where a pass over the main page leads, the page closed by then: another
// pass, the end of the command, or into the sub-page of the page link at
// position.
struct PassEnd {
  enum class Next { End, AnotherPass, SubPage };
  Next next = Next::End;
  int position = 0;
};

// One pass over the main page.
PassEnd mainPagePass(MaintenanceContext& context) {
  using Next = PassEnd::Next;
  PageList list = openAndLoad(context, store::kMainPageExtension);
  const int picked = showPageList(context, list.count, screen::kMainPagePlace);
  if (picked < 1 || picked > store::kMaxEntries) return {};
  store::OptionRecord entry = list.page.readRecord(picked);
  if (context.command == PageCommand::Delete) {
    const bool intoPage = deleteEntry(context, std::move(list.page), picked, entry);
    return intoPage ? PassEnd{Next::SubPage, picked} : PassEnd{};
  }
  const bool pageLink = store::isPageLink(entry);
  // In add mode a page link leads straight into its page, to add there.
  const bool adding = context.command == PageCommand::Add;
  const LinkAction action =
      pageLink && adding ? LinkAction::Proceed : chooseWithScreenKept(context, pageLink);
  if (action == LinkAction::Proceed) return {Next::SubPage, picked};
  if (action == LinkAction::Leave) return {};
  editor::editMenuParameters(context.host, entry, {true, picked}, context.form, context.errorSound);
  if (!saveAndGoOn(context, {store::kMainPageExtension, picked}, entry)) return {};
  return {Next::AnotherPass};
}

}  // namespace

void editMainPage(MaintenanceContext& context) {
  PassEnd pass;
  do {
    pass = mainPagePass(context);
  } while (pass.next == PassEnd::Next::AnotherPass);
  if (pass.next != PassEnd::Next::SubPage) return;
  // Whatever happens in the sub-page, the command ends there, back at the
  // main menu rather than at the list of the main page.
  if (context.command == PageCommand::Delete) {
    deleteInSubPage(context, pass.position);
  } else {
    editSubPage(context, pass.position);
  }
}

SubPageEnd editSubPage(MaintenanceContext& context, int linkPosition) {
  const std::string extension = store::pageExtensionFor(linkPosition);
  for (;;) {
    PageList list = openAndLoad(context, extension);
    if (list.count < 1) return {SubPageOutcome::Done};
    const int picked = showPageList(context, list.count, screen::kEditedSubPagePlace);
    if (picked < 1 || picked > store::kMaxEntries) return {SubPageOutcome::Left};
    if (context.command == PageCommand::Delete)
      return {SubPageOutcome::Chosen, std::move(list.page), picked};  // stays open
    store::OptionRecord entry = list.page.readRecord(picked);
    editor::editMenuParameters(context.host, entry, {false, linkPosition}, context.form,
                               context.errorSound);
    if (!saveAndGoOn(context, {extension, picked}, entry)) return {SubPageOutcome::Done};
  }
}

LinkAction choosePageAction(MaintenanceContext& context) {
  const std::array<std::string, 2> items = {"  ^Edit Menu Option  ", "  ^Proceed to Page   "};
  return linkActionOf(
      screen::runSelectionList(context.host, items, screen::kEditLinkChoicePlace.column,
                               screen::kEditLinkChoicePlace.row, '^', screen::kChoiceList));
}

}  // namespace maintenance
