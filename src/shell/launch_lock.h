// A menu writes its batch file (a launch or Quit) only under the launch
// lock, so that the start command that runs this menu reads this menu's
// batch, never one another menu on the drive wrote a moment later.
#pragma once

#include "platform/host.h"

namespace shell {

// What the menu says when another menu kept the lock all along.
inline constexpr const char* kLaunchingElsewhere = "Another menu is launching: try again";

// Takes the launch lock, asking again every 50 ms for at most 5 seconds
// while another menu holds it; false when it was held all that time.
bool waitForLaunchLock(platform::Host& host);

}  // namespace shell
