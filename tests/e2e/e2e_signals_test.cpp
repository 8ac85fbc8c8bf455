// End to end on a pseudo-terminal the test drives: what signals, stops,
// keys and a terminal that goes away do to the menu program. A hang-up
// ends it at once; a stop gives the terminal back and a continue takes it
// again; every ending signal leaves the terminal as it was, every way out
// with the whole screen as the scroll region; Ctrl+C,
// Ctrl+\ and Ctrl+J are keys; a write past the file size limit is a full
// disk.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "e2e/pty_fixture.h"

namespace e2e {
namespace {

using test_support::readFile;

// With SIGHUP ignored the hang-up is seen on the terminal itself: the
// menu ends at once with the hang-up's status instead of spinning on a
// terminal that reads as end of file.
TEST_F(OnPty, TheMenuEndsWithinASecondOfItsTerminalGoingAway) {
  PtyOptions options = optionsFor("quill");
  options.ignoreHangUp = true;
  start(options);
  const auto closed = std::chrono::steady_clock::now();
  pty_->hangUp();
  const PtyExit exit = pty_->waitForExit(Milliseconds(3000));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - closed);
  EXPECT_EQ(exit.status, 129);
  EXPECT_LT(took.count(), 1000);
  EXPECT_LT(exit.cpuMs, 1000) << "processor time used: the menu spun";
  EXPECT_FALSE(fs::exists(drive_ / "QUILL" / "QUILL.BAT"));
}

// A stop from outside gives the terminal back as an exit does and stops;
// the continue takes it again and draws the whole screen, and keys work
// at once, whatever modes were set while the menu was stopped.
TEST_F(OnPty, AStopGivesTheTerminalBackAndTheContinueTakesItAgain) {
  start("quill");
  for (const int sig : {SIGTSTP, SIGTTIN, SIGTTOU, SIGSTOP}) {
    SCOPED_TRACE(strsignal(sig));
    pty_->mark();
    ASSERT_EQ(::kill(pty_->pid(), sig), 0);
    ASSERT_TRUE(waitUntilStopped());
    if (sig != SIGSTOP) {
      EXPECT_TRUE(pty_->waitFor(kLeaveFullScreen)) << "the screen was not given back";
      EXPECT_TRUE(sameModes(pty_->modes(), pty_->initialModes())) << "the modes were not given back";
    }
    termios line = pty_->initialModes();  // what a shell leaves while it has the terminal
    line.c_cc[VMIN] = 1;
    pty_->setModes(line);
    pty_->mark();
    ASSERT_EQ(::kill(pty_->pid(), SIGCONT), 0);
    EXPECT_TRUE(pty_->waitFor(kEnterFullScreen)) << "the screen was not taken again";
    EXPECT_TRUE(pty_->waitFor(kMainMenu)) << "the screen was not drawn again";
    EXPECT_TRUE(pollUntil([this] { return raw(pty_->modes()); })) << "raw modes not taken again";
  }
  pty_->type("q");
  EXPECT_EQ(pty_->waitForExit().status, 0);
  EXPECT_TRUE(sameModes(pty_->modes(), pty_->initialModes()));
}

// Every signal whose default action ends a program ends the menu through
// its way out: the terminal is put back, and the status tells the signal.
TEST_F(OnPty, EveryEndingSignalGivesTheTerminalBack) {
  for (const int sig : {SIGTERM, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGRTMIN}) {
    SCOPED_TRACE(strsignal(sig));
    start("quill");
    pty_->mark();
    ASSERT_EQ(::kill(pty_->pid(), sig), 0);
    EXPECT_EQ(pty_->waitForExit().status, 128 + sig);
    EXPECT_TRUE(pty_->waitFor(kLeaveFullScreen));
    EXPECT_TRUE(sameModes(pty_->modes(), pty_->initialModes()));
    pty_.reset();
  }
}

// A signal that would end qlr while its menu runs goes on to the menu
// first: the menu gives the terminal back, then qlr ends by the same
// signal, and no menu is left behind on the terminal. So also when the job
// was stopped and is then signalled and continued, as a shell's kill %1
// does to qlr's process group (the menu has a group of its own).
TEST_F(OnPty, QlrPassesItsEndOnToTheMenuBeforeItEnds) {
  const struct Case {
    const char* name;
    int sig;
    bool stoppedFirst;
  } cases[] = {
      {"SIGTERM", SIGTERM, false},
      {"SIGHUP", SIGHUP, false},
      {"SIGUSR1", SIGUSR1, false},
      {"SIGTERM to the stopped job", SIGTERM, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(qlrOptions());
    const pid_t qlr = pty_->pid();
    const std::vector<pid_t> menus = childrenOf(qlr);
    ASSERT_EQ(menus.size(), 1u);
    const pid_t menu = menus[0];
    if (c.stoppedFirst) {
      pty_->type("\x1a");  // Ctrl+Z: the menu stops, and qlr with it
      ASSERT_TRUE(waitUntilStopped());
      ASSERT_TRUE(pty_->waitFor(kLeaveFullScreen));
    }
    pty_->mark();
    ASSERT_EQ(::kill(qlr, c.sig), 0);
    if (c.stoppedFirst) {
      ASSERT_EQ(::kill(qlr, SIGCONT), 0);
    }
    EXPECT_EQ(pty_->waitForExit().status, 128 + c.sig);
    ProcessInfo info;
    EXPECT_FALSE(processInfo(menu, info) && info.state != 'Z') << "the menu outlived qlr";
    if (!c.stoppedFirst) {
      EXPECT_TRUE(pty_->waitFor(kLeaveFullScreen)) << "the screen was not given back";
    }
    EXPECT_TRUE(sameModes(pty_->modes(), pty_->initialModes())) << "the modes were not given back";
    pty_.reset();
  }
}

// A menu started in the background waits, stopped, for the foreground; a
// hang-up (with the continue that comes with it, as qlr sends both to a
// menu that can never have the terminal) ends that wait and the menu,
// instead of a stop again, and it never takes the terminal.
TEST_F(OnPty, AMenuWaitingForTheForegroundEndsWhenHungUp) {
  PtyOptions options = optionsFor("quill");
  options.argv = {"/bin/sh", "-c", "set -m; " + options.argv[0] + " & sleep 600"};
  pty_ = std::make_unique<PtyJob>(options);
  ASSERT_TRUE(pty_->started());
  pid_t menu = 0;
  ASSERT_TRUE(pollUntil([&] {
    const std::vector<pid_t> children = childrenOf(pty_->pid());
    ProcessInfo info;
    for (const pid_t child : children)
      if (processInfo(child, info) && info.state == 'T') menu = child;
    return menu != 0;
  })) << "the menu did not wait stopped";
  ASSERT_EQ(::kill(menu, SIGHUP), 0);
  ASSERT_EQ(::kill(menu, SIGCONT), 0);
  EXPECT_TRUE(pollUntil([&] {
    ProcessInfo info;
    return !processInfo(menu, info) || info.state == 'Z';
  })) << "the menu went on waiting";
  EXPECT_EQ(pty_->output().find(kEnterFullScreen), std::string::npos) << "it took the terminal";
  EXPECT_TRUE(sameModes(pty_->modes(), pty_->initialModes()));
}

// Every way out makes the whole screen the scroll region again before it
// leaves the alternate screen, so that a frame cut between setting a region
// and resetting it leaves none short: the end, an ending signal, a stop,
// and a crash, whose handler writes the fixed bytes it was given at start.
TEST_F(OnPty, EveryWayOutMakesTheWholeScreenTheScrollRegionAgain) {
  struct WayOut {
    const char* what;
    int sig;  // 0: the q key
    int status;
  };
  for (const WayOut& way : {WayOut{"quit", 0, 0}, WayOut{"SIGTERM", SIGTERM, 128 + SIGTERM},
                            WayOut{"SIGTSTP", SIGTSTP, -1}, WayOut{"SIGABRT", SIGABRT, 128 + SIGABRT},
                            WayOut{"SIGSEGV", SIGSEGV, 128 + SIGSEGV}}) {
    SCOPED_TRACE(way.what);
    start("quill");
    pty_->mark();
    if (way.sig == 0) {
      pty_->type("q");
    } else {
      ASSERT_EQ(::kill(pty_->pid(), way.sig), 0);
    }
    if (way.status >= 0) {
      EXPECT_EQ(pty_->waitForExit().status, way.status);
    }
    ASSERT_TRUE(pty_->waitFor(kLeaveFullScreen));
    const std::string after = pty_->sinceMark();
    const size_t reset = after.find("\x1b[r");
    EXPECT_NE(reset, std::string::npos) << "no region reset";
    EXPECT_LT(reset, after.find(kLeaveFullScreen)) << "the region was reset after leaving";
    pty_.reset();
  }
}

// Ctrl+C and Ctrl+\ are keys for the menu (the list beeps at them), and
// the signals themselves, and SIGPIPE, are ignored from outside too. The
// signals go first: a signal sent is acted on before the menu reads any
// later byte, so the beep shows the menu got past them.
TEST_F(OnPty, InterruptQuitAndPipeSignalsLeaveTheMenuRunning) {
  start("quill");
  for (const int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ}) ASSERT_EQ(::kill(pty_->pid(), sig), 0);
  pty_->mark();
  pty_->type("\x03\x1c");
  EXPECT_TRUE(pty_->waitFor("\a")) << "no beep for Ctrl+C";
  ProcessInfo info;
  ASSERT_TRUE(processInfo(pty_->pid(), info)) << "the menu ended";
  pty_->type("q");
  EXPECT_EQ(pty_->waitForExit().status, 0);
}

// A line feed is Ctrl+J, key 10, which the main menu does not take: it
// sounds the list beep, where Enter would open the programs list.
TEST_F(OnPty, CtrlJSoundsTheListBeepAndIsNotEnter) {
  writeMainPage({entry("^Zapper Test", "", "true")});
  start("quill");
  pty_->mark();
  pty_->type("\n");
  EXPECT_TRUE(pty_->waitFor("\a")) << "no beep for Ctrl+J";
  pty_->type("\r");
  ASSERT_TRUE(pty_->waitFor("apper Test")) << pty_->sinceMark();
  const std::string shown = pty_->sinceMark();
  EXPECT_LT(shown.find('\a'), shown.find("apper Test")) << "Ctrl+J opened the list";
  pty_->type("\x1b");  // back to the main menu, drawn over what changed
  // Once the list is gone the Esc was read on its own and the menu waits
  // for its next key.
  ASSERT_TRUE(pollUntil([this] { return !screen().shows("apper Test"); })) << screen().text();
  pty_->type("q");
  EXPECT_EQ(pty_->waitForExit().status, 0);
}

// A write past the file size limit fails as a full disk would, instead of
// killing the menu by SIGXFSZ with the batch file half written.
TEST_F(OnPty, AWritePastTheFileSizeLimitIsDiskFull) {
  const std::string old = "ECHO OFF\r\nECHO the old batch file\r\n";
  std::ofstream(drive_ / "QUILL" / "QUILL.BAT", std::ios::binary) << old;
  PtyOptions options = optionsFor("quill");
  options.fileSizeLimit = 4;
  start(options);
  pty_->type("q");
  EXPECT_EQ(pty_->waitForExit().status, 1);
  EXPECT_TRUE(pty_->waitFor("Disk full")) << pty_->output();
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), old);
  EXPECT_TRUE(sameModes(pty_->modes(), pty_->initialModes()));
}

}  // namespace
}  // namespace e2e
