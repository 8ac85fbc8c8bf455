// Quit: the exit batch, the closing credits screen, the end.
#include "shell/quit_menu.h"

#include "platform/program_end.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "shell/credits.h"

namespace shell {

void quitMenu(platform::Host& host) {
  host.files().replaceWhole(kBatchFile, kExitBatch);

  platform::Console& console = host.console();
  screen::setColours(console, screen::kPlainText);
  console.clearScreen();
  screen::printAt(console, 8, 29, screen::kPlainText, "Menu system produced by");
  console.restCursorAt(8, 29);
  screen::printAt(console, 12, 32, screen::kPlainText, kMakerNameLine);
  screen::printAt(console, 13, 29, screen::kPlainText, kMakerTownLine);

  // Wait for the clock's next second. At 58 and 59 the target wraps to 1,
  // so those waits last two to three seconds: meant, as the clock is read
  // by its seconds digits only.
  int target = host.localTime().second;
  if (target > 57) target = 0;
  ++target;
  for (auto now = host.localTime(); now.second != target; now = host.localTime())
    host.pause(platform::msToNextSecond(now));

  screen::setColours(console, screen::kPlainText);
  console.clearScreen();
  throw platform::Quit();
}

}  // namespace shell
