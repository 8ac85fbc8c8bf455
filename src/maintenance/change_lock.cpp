// The start of a run puts right what a killed or refused run left: its
// temporary files, and its Move, which is finished under the change lock.
#include "maintenance/change_lock.h"

#include "maintenance/move_intent.h"
#include "screen/text_output.h"

namespace maintenance {

void tidyUpAtStart(platform::Files& files) {
  files.removeLeftovers("\\QUILL");
  // Only a Move leaves anything to finish; a drive without one needs no
  // lock (and may lack \QUILL altogether).
  if (!screen::fileExists(files, kIntentName)) return;
  const ChangeLock lock(files);
  if (lock.held()) finishInterruptedMove(files);
}

}  // namespace maintenance
