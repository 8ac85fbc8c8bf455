// The terminal qlr was started on, when it has one and stands in its
// foreground: the modes it had then (a program runs in those ordinary
// modes), the hand-over of the foreground to a program's process group
// and back, and the PAUSE key.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <memory>

namespace qlr {

class ControllingTerminal {
 public:
  // Nothing when qlr has no controlling terminal or runs in the background.
  static std::unique_ptr<ControllingTerminal> open();
  ~ControllingTerminal();
  ControllingTerminal(const ControllingTerminal&) = delete;
  ControllingTerminal& operator=(const ControllingTerminal&) = delete;

  int descriptor() const { return fd_; }
  // Makes group the terminal's foreground process group.
  void handTo(pid_t group) const;
  // Makes qlr's own process group the foreground again.
  void takeBack() const;
  // Puts back the modes the terminal had when qlr started, keeping what
  // was typed ahead.
  void restoreModes() const;
  // After a menu that did not end by itself (killed, crashed): the modes,
  // the ordinary screen, the cursor and the colours as before it ran.
  void mend() const;
  // Throws away what was typed and not yet read, shows the prompt, reads
  // one key without echo, Ctrl+C included, and drops the rest of a key
  // that sends several bytes; the modes are put back afterwards. False
  // when the terminal went away (end of file, EIO, a hang-up).
  bool askForKey(const std::function<void()>& prompt) const;

 private:
  ControllingTerminal(int fd, const termios& modes) : fd_(fd), modes_(modes) {}

  int fd_;
  termios modes_;
};

}  // namespace qlr
