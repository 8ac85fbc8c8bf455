// The one key PAUSE waits for, read whole from the terminal: all the bytes
// of a key that sends several (an arrow, a function key), a click with the
// release of its press. What was typed after it stays for whatever reads
// the terminal next.
#pragma once

namespace qlr {

// Reads one key from the terminal fd in single-key modes, waiting for the
// first byte; with mouse (the reports asked for), a click counts as the
// key, and before the caller turns the reports off the release of its
// press and the reports right behind it are read too (only while qlr is
// the terminal's foreground job). False when the terminal went away.
bool readPauseKey(int fd, bool mouse);

}  // namespace qlr
