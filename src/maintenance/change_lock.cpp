// The start of a run puts right what a killed or refused run left: its
// temporary files, and its Move, which is finished under the change lock.
#include "maintenance/change_lock.h"

#include "maintenance/move_intent.h"

namespace maintenance {

void tidyUpAtStart(platform::Files& files) {
  files.removeLeftovers("\\QUILL");
  // Only a Move leaves anything to finish, and a killed command its lock
  // file, which goes when its lock is let go; a drive without either needs
  // no lock (and may lack \QUILL altogether).
  const bool intent = files.isFile(kIntentName);
  if (!intent && !files.isFile(kChangeLockName)) return;
  const ChangeLock lock(files);
  if (lock.held() && intent) finishInterruptedMove(files);
}

}  // namespace maintenance
