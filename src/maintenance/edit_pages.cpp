// The Edit and Add commands: the list of the main page, the choice between
// a page link itself and its page, the list of one sub-page, the form for
// the picked entry and the question whether to save it and go on. Each
// pass starts from a freshly opened page, so a saved change shows at once.
#include <array>
#include <string>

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
  int column = 24;
  std::string key;
  screen::askKey(context.host, context.form.questionRow, column, screen::kFormText,
                 "Do you wish to continue?", key, context.errorSound);
  const char answer = key.empty() ? '\0' : platform::asciiUpper(key[0]);
  if (answer == 'S') return Answer::Save;
  if (answer == 'Y') return Answer::SaveAndGoOn;
  return Answer::Leave;
}

// Writes the edited entry after S or Y; true when the user goes on with
// another pass (Y), the backdrop then drawn afresh beneath the next list.
bool saveAndGoOn(MaintenanceContext& context) {
  const Answer answer = askToContinue(context);
  if (answer == Answer::Leave) return false;
  store::saveRecord(context.host.files(), context.page);
  if (answer == Answer::Save) return false;
  screen::drawBackdrop(context.host.console());
  return true;
}

// The page named by pageExtension, listed with the new slot in add mode.
int openAndLoad(MaintenanceContext& context) {
  return openPageList(context, context.command == PageCommand::Add);
}

int showPageList(MaintenanceContext& context, int count, screen::ListPlace place) {
  return screen::runSelectionList(context.host, context.itemTexts.lines(count), place.column,
                                  place.row, '^', screen::kMaintenanceList);
}

// The page-link choice, with rows 1 to 25 put back as they were after it.
int chooseWithScreenKept(MaintenanceContext& context, bool pageLink) {
  screen::saveScreen(context.host.video(), context.screenBuffer);
  const int action = pageLink ? choosePageAction(context) : 1;
  screen::restoreScreen(context.host.video(), context.screenBuffer);
  return action;
}

// One pass over the main page; true when the user asked for another one.
bool mainPagePass(MaintenanceContext& context) {
  store::PageState& page = context.page;
  const int count = openAndLoad(context);
  const int picked = showPageList(context, count, screen::kMainPagePlace);
  if (picked < 1 || picked > store::kMaxEntries) return false;
  page.currentRecordNumber = picked;
  store::readRecord(context.host.files(), page, picked);
  if (context.command == PageCommand::Delete) {
    deleteEntry(context);
    return false;
  }
  const bool pageLink = store::isPageLink(page.working);
  // In add mode a page link leads straight into its page, to add there.
  const bool adding = context.command == PageCommand::Add;
  const int action = pageLink && adding ? 2 : chooseWithScreenKept(context, pageLink);
  if (action == 2) editSubPage(context, picked);
  if (action != 1) return false;
  page.linkPosition = picked;
  editor::editMenuParameters(context.host, page, true, context.form, context.errorSound);
  return saveAndGoOn(context);
}

}  // namespace

void editMainPage(MaintenanceContext& context) {
  context.page.pageExtension = store::kMainPageExtension;
  while (mainPagePass(context)) {
  }
  // Whatever happened in a sub-page, the command ends here, back at the
  // main menu rather than at the list of the main page.
  store::closePage(context.host.files(), context.page);
  context.page.pageExtension = store::kMainPageExtension;
}

SubPageOutcome editSubPage(MaintenanceContext& context, int position) {
  store::PageState& page = context.page;
  for (;;) {
    page.linkPosition = position;
    page.pageExtension = store::pageExtensionFor(position);
    const int count = openAndLoad(context);
    if (count < 1) {
      store::closePage(context.host.files(), page);
      return SubPageOutcome::Done;
    }
    const int picked = showPageList(context, count, screen::kEditedSubPagePlace);
    if (picked < 1 || picked > store::kMaxEntries) return SubPageOutcome::Left;
    page.currentRecordNumber = picked;
    if (context.command == PageCommand::Delete) return SubPageOutcome::Chosen;  // stays open
    store::readRecord(context.host.files(), page, picked);
    editor::editMenuParameters(context.host, page, false, context.form, context.errorSound);
    if (!saveAndGoOn(context)) return SubPageOutcome::Done;
  }
}

int choosePageAction(MaintenanceContext& context) {
  const std::array<std::string, 2> items = {"  ^Edit Menu Option  ", "  ^Proceed to Page   "};
  return screen::runSelectionList(context.host, items, screen::kEditLinkChoicePlace.column,
                                  screen::kEditLinkChoicePlace.row, '^', screen::kChoiceList);
}

}  // namespace maintenance
