// The change lock, which finishes an interrupted Move as it is taken, and
// the start of a run, which puts right what a killed or refused run left:
// its temporary files, and its Move.
#include "maintenance/change_lock.h"

#include "maintenance/move_intent.h"
#include "maintenance/name_clashes.h"
#include "maintenance/page_import.h"

namespace maintenance {

// A refusal while a change is finished lets the lock go: the lock is let
// go as the constructor gives up.
ChangeLock::ChangeLock(platform::Files& files) : lock_(files, kChangeLockName) {
  if (!held()) {
    refusal_ = kChangedElsewhere;
    return;
  }
  refusal_ = nameClash(files);
  if (refusal_.empty()) {
    finishInterruptedChange(files);
  } else {
    lock_.release();
  }
}

std::string tidyUpAtStart(platform::Files& files) {
  files.removeLeftovers("\\QUILL");
  // Only a Move or an import leaves anything to finish, and a killed
  // command its lock file, which goes when its lock is let go; a drive
  // without either needs no lock (and may lack \QUILL altogether).
  if (!files.isFile(kIntentName) && !files.isFile(kChangeLockName)) return "";
  const ChangeLock finishesAChangeLeftUnfinished(files);
  const std::string& refusal = finishesAChangeLeftUnfinished.refusal();
  return refusal == kChangedElsewhere ? "" : refusal;
}

}  // namespace maintenance
