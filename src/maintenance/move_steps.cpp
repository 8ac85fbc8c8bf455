// The file steps of a Move, each taken only when the disk shows it still to
// be done, so that a run finishing an interrupted Move can take them all
// again in order: a rename is done once its source is gone (or its target
// is there); writing a record twice writes the same bytes. The intent goes
// last.
#include <string>

#include "maintenance/move_intent.h"
#include "screen/text_output.h"
#include "store/page_store.h"

namespace maintenance {
namespace {

// Renames from to to, unless from is gone or to is there already.
void renameStep(platform::Files& files, const std::string& from, const std::string& to) {
  if (!screen::fileExists(files, from) || screen::fileExists(files, to)) return;
  files.rename(from, to);
}

std::string fileOf(int position) { return store::pageFileName(store::pageExtensionFor(position)); }

}  // namespace

void parkFirst(platform::Files& files, const MoveIntent& intent) {
  if (intent.parked) renameStep(files, fileOf(intent.first), kParkingName);
}

void giveParkedBack(platform::Files& files, const MoveIntent& intent) {
  if (intent.parked) renameStep(files, kParkingName, fileOf(intent.first));
  clearIntent(files);
}

// The order of the steps is fixed: the second entry's file takes the first
// entry's number, then the parked file the second's; then the records,
// the second entry's (written at the first position) first.
void completeExchange(platform::Files& files, const MoveIntent& intent) {
  if (intent.carried) renameStep(files, fileOf(intent.second), fileOf(intent.first));
  if (intent.parked) renameStep(files, kParkingName, fileOf(intent.second));
  store::saveRecord(files, {intent.pageExtension, intent.first},
                    store::OptionRecord::fromBytes(intent.atFirst));
  store::saveRecord(files, {intent.pageExtension, intent.second},
                    store::OptionRecord::fromBytes(intent.atSecond));
  clearIntent(files);
}

void finishInterruptedMove(platform::Files& files) {
  if (!files.isFile(kIntentName)) return;
  const std::optional<MoveIntent> intent = readIntent(files);
  if (!intent) {
    clearIntent(files);  // it describes nothing that could be finished
  } else if (intent->second != 0) {
    completeExchange(files, *intent);
  } else {
    giveParkedBack(files, *intent);
  }
}

}  // namespace maintenance
