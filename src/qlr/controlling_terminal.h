// The terminal qlr was started on, when it has one: the modes it had when
// qlr first stood in its foreground (a program runs in those ordinary
// modes), the hand-over of the foreground to a program's process group
// and back, and the PAUSE key. qlr never takes the terminal from another
// job: in the background it waits, stopped, as a shell's job does.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <memory>
#include <string>

namespace qlr {

class ControllingTerminal {
 public:
  // Nothing when qlr has no controlling terminal. Started in the
  // background, qlr first waits for the foreground; nothing, with the
  // reason in failure, when it can never have it (see waitForForeground).
  static std::unique_ptr<ControllingTerminal> open(std::string& failure);
  ~ControllingTerminal();
  ControllingTerminal(const ControllingTerminal&) = delete;
  ControllingTerminal& operator=(const ControllingTerminal&) = delete;

  int descriptor() const { return fd_; }
  // True once qlr's process group is the terminal's foreground; while it
  // is not, qlr stops itself with SIGTTOU until it is continued. False
  // where the kernel drops that stop (an orphaned process group): then no
  // shell can ever give qlr the terminal.
  bool waitForForeground() const;
  // True when group is the terminal's foreground process group.
  bool inForeground(pid_t group) const;
  // Makes group the terminal's foreground process group.
  void handTo(pid_t group) const;
  // Makes qlr's own process group the foreground again after group's
  // program ended, unless the shell gave the terminal to another job
  // meanwhile.
  void takeBackFrom(pid_t group) const;
  // Puts back the modes the terminal had when qlr started, keeping what
  // was typed ahead. Only in the foreground.
  void restoreModes() const;
  // After a menu that did not end by itself (killed, crashed): the modes,
  // the ordinary screen, the cursor and the colours as before it ran, the
  // mouse reports off. It first waits for the foreground.
  void mend() const;
  // Throws away what was typed and not yet read, shows the prompt, reads
  // one key without echo, Ctrl+C included, all its bytes (see
  // readPauseKey); a click counts as a key where the menu takes the mouse.
  // What was typed after the key stays. The modes are put back afterwards.
  // False when the terminal went away (end of file, EIO, a hang-up).
  bool askForKey(const std::function<void()>& prompt) const;

 private:
  ControllingTerminal(int fd, const termios& modes, bool mouse)
      : fd_(fd), modes_(modes), mouse_(mouse) {}

  int fd_;
  termios modes_;
  bool mouse_;  // the menu asks this terminal for mouse reports
};

}  // namespace qlr
