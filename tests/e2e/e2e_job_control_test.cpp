// End to end under a shell with job control (an interactive bash in tmux):
// qlr and its child are one job. Started in the background, qlr waits
// stopped for fg and never takes the terminal; a stop of the job while a
// program runs or while the menu shows gives the shell the terminal, bg
// leaves the job stopped without a spin, and fg brings the program or the
// menu back in the foreground. Ctrl+Z stops the basic menu as a job and
// fg brings its screen back as it was; without job control Ctrl+Z only
// redraws the menu; the secured cycle takes it as a key that does nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "store/scramble.h"
#include "support/owner_area.h"
#include "support/records.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrompt = "jobs$ ";
constexpr const char* kPromptShown = "jobs$";  // as captured, without the trailing blank
constexpr const char* kOwner = "Owner7";
constexpr const char* kMainMenu = "Quit Menu";
// How long a stopped job is watched for a sign of life.
constexpr Milliseconds kWatch{1000};

// What /proc/<pid>/stat tells of a process.
struct Process {
  char state = '?';
  pid_t group = 0;
  pid_t session = 0;
  pid_t foreground = 0;  // the terminal's foreground process group
  long cpuMs = 0;        // user and system time used
};

bool readProcess(pid_t pid, Process& process) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(line.substr(close + 2));
  pid_t parent = 0;
  int terminal = 0;
  unsigned long flags = 0, faults[4] = {};
  long user = 0, system = 0;
  if (!(rest >> process.state >> parent >> process.group >> process.session >> terminal >>
        process.foreground >> flags >> faults[0] >> faults[1] >> faults[2] >> faults[3] >> user >>
        system))
    return false;
  process.cpuMs = (user + system) * 1000 / ::sysconf(_SC_CLK_TCK);
  return true;
}

std::string commandName(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

std::vector<pid_t> processesIn(pid_t session) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string text = entry.path().filename().string();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(text);
    Process process;
    if (readProcess(pid, process) && process.session == session) found.push_back(pid);
  }
  return found;
}

// The pid of the process named name in session, 0 when there is none.
pid_t processIn(pid_t session, const std::string& name) {
  for (const pid_t pid : processesIn(session))
    if (commandName(pid) == name) return pid;
  return 0;
}

// A row captured with its colours as characters each followed by its
// background colour's code: what shows, without the foreground colour of
// blanks, which a full redraw may choose otherwise than the change that
// drew them first.
std::string withBackgrounds(const std::string& row) {
  std::string shown, background;
  for (size_t i = 0; i < row.size();) {
    if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
      const size_t end = row.find('m', i);
      if (end == std::string::npos) break;
      std::vector<std::string> codes;
      std::istringstream in(row.substr(i + 2, end - i - 2));
      for (std::string code; std::getline(in, code, ';');) codes.push_back(code);
      if (codes.empty()) codes.push_back("0");
      for (size_t c = 0; c < codes.size(); ++c) {
        const int code = codes[c].empty() ? 0 : std::atoi(codes[c].c_str());
        const size_t arguments = c + 1 < codes.size() && codes[c + 1] == "5" ? 3 : 5;
        if (code == 0 || code == 49) background.clear();
        if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) background = codes[c];
        if (code == 48) background = "48";
        if (code == 38 || code == 48) {
          for (size_t a = 1; a < arguments && c + 1 < codes.size(); ++a)
            if (code == 48) background += ";" + codes[++c];
            else ++c;
        }
      }
      i = end + 1;
      continue;
    }
    size_t length = 1;
    while (i + length < row.size() && (static_cast<unsigned char>(row[i + length]) & 0xC0) == 0x80)
      ++length;
    shown += row.substr(i, length) + "{" + background + "}";
    i += length;
  }
  return shown;
}

std::vector<std::string> withBackgrounds(const std::vector<std::string>& rows) {
  std::vector<std::string> shown;
  for (const std::string& row : rows) shown.push_back(withBackgrounds(row));
  return shown;
}

// The terminal's session ends with everything in it: a job that a failed
// check left stopped behind the shell would otherwise stay for good. The
// session's leader goes first, so that it notes no exit status while its
// session's files are removed.
class JobsInTerminal : public InTerminal {
 protected:
  void TearDown() override { endSession(); }
  void endSession() {
    if (session_) {
      const pid_t session = sessionId();
      ::kill(session, SIGKILL);
      for (const pid_t pid : processesIn(session)) ::kill(pid, SIGKILL);
    }
    session_.reset();
  }
  pid_t sessionId() { return std::stoi(session().format("#{pane_pid}")); }
};

class UnderAShell : public JobsInTerminal {
 protected:
  void SetUp() override {
    JobsInTerminal::SetUp();
    if (IsSkipped()) return;
    if (std::system("command -v bash >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "bash is not installed: no shell with job control";
    fs::create_directories(bin_);
    for (const char* program : {"qlr", "quill"})
      fs::copy_file(fs::path(QUILL_BUILD_DIR) / program, bin_ / program);
    test_support::copyWithOwnerPassword(fs::path(QUILL_BUILD_DIR) / "quillpw", bin_ / "quillpw",
                                        kOwner);
  }
  // An interactive bash without start files, at its prompt.
  void startShell() {
    start("bash --norc --noprofile -i",
          Launch()
              .withEnv("PS1=" + quote(kPrompt) + " HISTFILE=/dev/null")
              .expecting(kPromptShown));
  }
  // A command line typed at the shell's prompt.
  void command(const std::string& line) {
    session().sendText(line);
    session().send("Enter");
  }
  std::string program(const std::string& name) const { return quote((bin_ / name).string()); }

  // The process of the shell's session that runs name; waits for it.
  pid_t process(const std::string& name) {
    pid_t pid = 0;
    pollUntil([&] { return (pid = processIn(sessionId(), name)) != 0; });
    return pid;
  }
  Process view(pid_t pid) {
    Process process;
    readProcess(pid, process);
    return process;
  }
  bool stopped(pid_t pid) { return view(pid).state == 'T'; }
  bool inForeground(pid_t pid) {
    const Process process = view(pid);
    return process.group != 0 && process.group == process.foreground && process.state != 'T';
  }
  long cpuMs(const std::vector<pid_t>& pids) {
    long sum = 0;
    for (const pid_t pid : pids) sum += view(pid).cpuMs;
    return sum;
  }
  // The job's processes are stopped, the shell has the terminal and the
  // full screen is given back.
  bool jobStoppedAtTheShell(const std::vector<pid_t>& job) {
    for (const pid_t pid : job)
      if (!stopped(pid)) return false;
    return inForeground(shell_) && session().format("#{alternate_on}") == "0";
  }
  // The job stays stopped, the shell keeps the terminal, and nothing of
  // the job uses the processor.
  void expectStaysStopped(const std::vector<pid_t>& job) {
    const long before = cpuMs(job);
    EXPECT_TRUE(session().staysFor([&] { return jobStoppedAtTheShell(job); }, kWatch));
    EXPECT_LE(cpuMs(job) - before, 20) << "processor time used while stopped: a spin";
  }
  // bg, once the shell has answered it: the job, continued in the
  // background, stops again and stays stopped.
  void bgAndExpectItStopsAgain(const std::vector<pid_t>& job) {
    const int before = backgroundNotes(session().capture());
    command("bg");
    ASSERT_TRUE(session().waitUntil(
        [&](const std::string& shown) { return backgroundNotes(shown) > before; }));
    ASSERT_TRUE(session().waitUntil([&] { return jobStoppedAtTheShell(job); }));
    expectStaysStopped(job);
  }
  // How many times the shell said it continued a job in the background.
  static int backgroundNotes(const std::string& shown) {
    int notes = 0;
    for (const std::string& row : rowsOf(shown))
      if (row.starts_with("[1]+ ") && row.ends_with(" &")) ++notes;
    return notes;
  }
  // The screen with its backgrounds, the clock's digits masked.
  std::vector<std::string> screen() {
    return withBackgrounds(withClockMasked(session().lines(true)));
  }
  // Quit in the basic main menu or, with the owner password, the secured
  // one; the shell is there afterwards and answers.
  void quitAndExpectTheShell(bool secured) {
    session().send("q");
    if (secured) {
      ASSERT_TRUE(session().waitFor("Enter Password Please"));
      typeLine(kOwner);
    }
    ASSERT_TRUE(session().waitUntil([&] { return processIn(sessionId(), "qlr") == 0; }));
    command("echo alive-$((6*7))");
    EXPECT_TRUE(session().waitFor("alive-42"));
    EXPECT_TRUE(inForeground(shell_));
  }
  void startShellForJobs() {
    startShell();
    shell_ = process("bash");
  }

  test_support::TempDir binDir_{"bin"};
  const fs::path bin_ = fs::path(binDir_.base()) / "bin";
  pid_t shell_ = 0;
};

// Started with &, qlr stops as a job that wants the terminal, and starts
// no menu until fg; then the menu has the terminal and answers keys.
TEST_F(UnderAShell, QlrStartedInTheBackgroundWaitsStoppedForFg) {
  for (const bool secured : {false, true}) {
    SCOPED_TRACE(secured ? "secured" : "basic");
    startShellForJobs();
    command(program("qlr") + (secured ? " --secured" : "") + " &");
    const pid_t qlr = process("qlr");
    ASSERT_TRUE(session().waitUntil([&] { return stopped(qlr); }));
    const std::string menu = secured ? "quillpw" : "quill";
    EXPECT_TRUE(session().staysFor(
        [&] { return processIn(sessionId(), menu) == 0 && stopped(qlr) && inForeground(shell_); },
        kWatch));
    command("fg");
    ASSERT_TRUE(session().waitFor(kMainMenu));
    EXPECT_TRUE(session().waitUntil([&] { return inForeground(process(menu)); }));
    quitAndExpectTheShell(secured);
    endSession();
  }
}

// Left in the background of a group no shell looks after (started with &
// from a subshell that ended), qlr can never have the terminal: it ends
// with a message at once instead of waiting or taking the terminal. Given
// the terminal as its input, it is not refused as a list of a shell
// without job control before it finds that.
TEST_F(UnderAShell, QlrInTheBackgroundOfAnOrphanedGroupEndsWithAMessage) {
  startShellForJobs();
  command("(" + program("qlr") + " < /dev/tty &)");
  EXPECT_TRUE(session().waitFor("qlr: the terminal belongs to another job"));
  EXPECT_TRUE(session().waitUntil([&] { return processIn(sessionId(), "qlr") == 0; }));
  EXPECT_EQ(processIn(sessionId(), "quill"), 0) << "a menu started without the terminal";
  command("echo alive-$((6*7))");
  EXPECT_TRUE(session().waitFor("alive-42"));
  EXPECT_TRUE(inForeground(shell_));
}

// A stop of the job while a program runs, from outside or by Ctrl+Z in
// the program: the shell gets the terminal; bg leaves qlr and the program
// stopped; fg gives the program the terminal again, and after it the
// menu comes back.
TEST_F(UnderAShell, AProgramStoppedWithItsJobComesBackWithFgAfterBg) {
  struct Stop {
    const char* name;
    bool fromOutside;  // SIGTSTP to qlr's process group, else Ctrl+Z typed
  };
  for (const Stop stop : {Stop{"the job stopped from outside", true}, Stop{"Ctrl+Z", false}}) {
    SCOPED_TRACE(stop.name);
    putQuillFile("QUILL.DAT", test_support::pageOf({{"^Cat Test", "C", test_support::blanks(32),
                                                     "cat", " ", " ", test_support::blanks(8)}}));
    startShellForJobs();
    command(program("qlr"));
    ASSERT_TRUE(session().waitFor(kMainMenu));
    press("p", "Cat Test");
    session().send("c");
    const pid_t qlr = process("qlr"), cat = process("cat");
    ASSERT_TRUE(session().waitUntil([&] { return inForeground(cat); }));
    if (stop.fromOutside) ASSERT_EQ(::kill(-view(qlr).group, SIGTSTP), 0);
    else session().send("C-z");
    ASSERT_TRUE(session().waitUntil([&] { return jobStoppedAtTheShell({qlr, cat}); }));
    bgAndExpectItStopsAgain({qlr, cat});
    command("fg");
    ASSERT_TRUE(session().waitUntil([&] { return inForeground(cat); }));
    typeLine("again-2");
    EXPECT_TRUE(session().waitUntil([](const std::string& shown) {
      const size_t first = shown.find("again-2");
      return first != std::string::npos && shown.find("again-2", first + 1) != std::string::npos;
    })) << "typed and echoed by the program";
    session().send("C-d");
    ASSERT_TRUE(session().waitFor(kMainMenu));
    quitAndExpectTheShell(false);
    endSession();
  }
}

// A stop of the job at the menu gives the shell the terminal; bg and a key
// for the shell leave the menu stopped; fg brings it back as it was.
TEST_F(UnderAShell, AMenuStoppedWithItsJobStaysStoppedAfterBgAndComesBackWithFg) {
  startShellForJobs();
  command(program("qlr"));
  ASSERT_TRUE(session().waitFor(kMainMenu));
  const pid_t qlr = process("qlr"), menu = process("quill");
  const std::vector<std::string> before = screen();
  ASSERT_EQ(::kill(-view(qlr).group, SIGTSTP), 0);
  ASSERT_TRUE(session().waitUntil([&] { return jobStoppedAtTheShell({qlr, menu}); }));
  bgAndExpectItStopsAgain({qlr, menu});
  session().send("Enter");
  expectStaysStopped({qlr, menu});
  command("fg");
  EXPECT_TRUE(session().waitUntil([&] { return inForeground(menu) && screen() == before; }));
  quitAndExpectTheShell(false);
}

// Ctrl+Z at the basic main menu, by hand, under qlr or under qlr started
// by a script (which the shell waits for), stops the whole job; bg leaves
// it stopped, as often as it is given; fg shows the screen as it was, the
// bar where it was left.
TEST_F(UnderAShell, CtrlZStopsTheBasicMenuAndFgBringsItsScreenBack) {
  struct Start {
    const char* name;
    bool underQlr;
    bool byScript;
  };
  for (const Start run : {Start{"quill", false, false}, Start{"qlr", true, false},
                          Start{"qlr from a script", true, true}}) {
    SCOPED_TRACE(run.name);
    startShellForJobs();
    fs::create_directories(quill_);
    std::ofstream(bin_ / "start-menu") << "#!/bin/sh\n" << program("qlr") << "\necho script-done\n";
    fs::permissions(bin_ / "start-menu", fs::perms(0755));
    command(run.byScript   ? program("start-menu")
            : run.underQlr ? program("qlr")
                           : "cd " + quote(quill_.string()) + " && " + program("quill"));
    ASSERT_TRUE(session().waitFor(kMainMenu));
    const std::vector<std::string> first = screen();
    session().send("Down");
    ASSERT_TRUE(session().waitUntil([&] { return screen() != first; }));
    const std::vector<std::string> before = screen();
    const pid_t menu = process("quill");
    std::vector<pid_t> job = {menu};
    if (run.underQlr) job.push_back(process("qlr"));
    if (run.byScript) job.push_back(process("start-menu"));
    session().send("C-z");
    ASSERT_TRUE(session().waitUntil([&] { return jobStoppedAtTheShell(job); }));
    EXPECT_TRUE(session().waitFor("Stopped"));
    bgAndExpectItStopsAgain(job);
    bgAndExpectItStopsAgain(job);
    command("fg");
    EXPECT_TRUE(session().waitUntil([&] { return inForeground(menu) && screen() == before; }));
    session().send("Up");
    EXPECT_TRUE(session().waitUntil([&] { return screen() == first; })) << "keys answered";
    if (run.underQlr) {
      quitAndExpectTheShell(false);
    } else {
      session().send("q");
      ASSERT_TRUE(session().waitUntil([&] { return processIn(sessionId(), "quill") == 0; }));
      EXPECT_EQ(quillFile("QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n") << "Quit's batch file";
    }
    if (run.byScript) {
      EXPECT_TRUE(session().waitFor("script-done"));
    }
    endSession();
  }
}

// Below 40 x 12 only the request for a larger window shows, and keys are
// dropped; but Ctrl+Z stops the basic menu all the same, fg brings the
// request back, and a larger window then shows the menu as it was.
TEST_F(UnderAShell, CtrlZStopsTheBasicMenuInAWindowTooSmallAndFgBringsItBack) {
  startShellForJobs();
  fs::create_directories(quill_);
  command("cd " + quote(quill_.string()) + " && " + program("quill"));
  ASSERT_TRUE(session().waitFor(kMainMenu));
  const std::vector<std::string> before = screen();
  const pid_t menu = process("quill");
  session().resize(30, 10);
  ASSERT_TRUE(session().waitFor("at least 40 x 12"));
  session().send("C-z");
  ASSERT_TRUE(session().waitUntil([&] { return jobStoppedAtTheShell({menu}); }));
  command("fg");
  EXPECT_TRUE(session().waitUntil([&](const std::string& shown) {
    return inForeground(menu) && shown.find("at least 40 x 12") != std::string::npos;
  }));
  session().resize(80, 25);
  EXPECT_TRUE(session().waitUntil([&] { return screen() == before; }));
  session().send("q");
  ASSERT_TRUE(session().waitUntil([&] { return processIn(sessionId(), "quill") == 0; }));
  EXPECT_EQ(quillFile("QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n") << "Quit's batch file";
}

// The secured cycle takes Ctrl+Z as key 26: nothing stops, nothing changes.
TEST_F(UnderAShell, CtrlZInTheSecuredCycleChangesNothing) {
  startShellForJobs();
  command(program("qlr") + " --secured");
  ASSERT_TRUE(session().waitFor(kMainMenu));
  const pid_t qlr = process("qlr"), menu = process("quillpw");
  const std::vector<std::string> before = screen();
  session().send("C-z");
  EXPECT_TRUE(session().staysFor(
      [&] { return inForeground(menu) && !stopped(qlr) && screen() == before; }, kWatch));
  quitAndExpectTheShell(true);
}

// In the secured cycle a program stopped by Ctrl+Z is continued at once:
// the shell never gets the terminal and the program goes on reading it.
TEST_F(UnderAShell, CtrlZInAProgramOfTheSecuredCycleIsContinuedAtOnce) {
  putQuillFile("QUILL.DAT",
               test_support::pageOf({{"^Cat Test", "C", test_support::blanks(32), "cat", " ", " ",
                                      store::scrambleText(test_support::blanks(8))}}));
  startShellForJobs();
  command(program("qlr") + " --secured");
  ASSERT_TRUE(session().waitFor(kMainMenu));
  press("Enter", "Cat Test");
  session().send("c");
  const pid_t qlr = process("qlr"), cat = process("cat");
  ASSERT_TRUE(session().waitUntil([&] { return inForeground(cat); }));
  session().send("C-z");
  typeLine("after-z");
  EXPECT_TRUE(session().waitUntil([](const std::string& shown) {
    const size_t first = shown.find("after-z");
    return first != std::string::npos && shown.find("after-z", first + 1) != std::string::npos;
  })) << "typed and echoed by the program";
  EXPECT_TRUE(inForeground(cat));
  EXPECT_FALSE(stopped(qlr));
  EXPECT_EQ(session().capture().find("Stopped"), std::string::npos) << "the shell took over";
  session().send("C-d");
  ASSERT_TRUE(session().waitFor(kMainMenu));
  quitAndExpectTheShell(true);
}

// The menu left behind by the job it ran in: started with & from a script
// or a subshell that ends, or under a timeout that ends qlr. Each run is
// made at the prompt of bash, dash and zsh, where installed; the shell gets
// the terminal back with the job's end, and nothing signals the menu. bash
// and zsh (unless ttyctl -f) keep the modes they find when a job ends
// normally as their own, so a program started with & by a shell without
// job control must not have taken the terminal at all: it is refused.
struct Shell {
  const char* name;
  const char* command;  // interactive, without start files
};
constexpr Shell kShells[] = {{"bash", "bash --norc --noprofile -i"},
                             {"dash", "dash -i"},
                             {"zsh", "zsh -f -i"}};

// What a program started with & by a shell without job control is told.
constexpr const char* kStartItInTheForeground = "start it in the foreground";

class LeftBehind : public JobsInTerminal {
 protected:
  void SetUp() override {
    JobsInTerminal::SetUp();
    if (IsSkipped()) return;
    if (std::system("command -v bash >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "bash is not installed: the runs start the menu with bash -c";
    fs::create_directories(bin_);
    fs::create_directories(quill_);
    for (const char* program : {"qlr", "quill"})
      fs::copy_file(fs::path(QUILL_BUILD_DIR) / program, bin_ / program);
  }
  static bool installed(const Shell& shell) {
    return std::system(("command -v " + std::string(shell.name) + " >/dev/null 2>&1").c_str()) == 0;
  }
  // The shell at its prompt, the programs on its PATH.
  void startShell(const Shell& shell) {
    const char* path = std::getenv("PATH");
    start(shell.command,
          Launch()
              .withEnv("PS1=" + quote(kPrompt) + " HISTFILE=/dev/null PATH=" +
                       quote(bin_.string() + ":" + (path != nullptr ? path : "/bin")))
              .expecting(kPromptShown));
  }
  void command(const std::string& line) {
    session().sendText(line);
    session().send("Enter");
  }
  // What `stty -g` says when run as the shell's next command.
  std::string sttyNow(const std::string& name) {
    const fs::path file = fs::path(state_.base()) / name;
    command("stty -g > " + quote(file.string()));
    std::string modes;
    pollUntil([&] { return !(modes = test_support::readFile(file.string())).empty(); });
    return modes;
  }
  // Types the command line and waits until the shell has run it: a
  // marker it makes at the end shows that (before the rest, then).
  void runToItsEnd(const std::string& line, const std::string& rest = "") {
    const fs::path marker = fs::path(state_.base()) / "ran";
    fs::remove(marker);
    command(line + "; : > " + quote(marker.string()) + rest);
    ASSERT_TRUE(pollUntil([&] { return fs::exists(marker); })) << "the run did not end";
  }
  bool programsGone() {
    return processIn(sessionId(), "quill") == 0 && processIn(sessionId(), "qlr") == 0;
  }
  // What the terminal shows of the modes a full-screen program sets.
  std::string screenModes() {
    return session().format(
        "alternate #{alternate_on}, cursor #{cursor_flag}, mouse "
        "#{mouse_standard_flag}#{mouse_button_flag}#{mouse_any_flag}"
        "#{mouse_sgr_flag}");
  }
  // The run at the prompt of each shell: the menu and qlr end by
  // themselves, saying what they were told where said names it, and the
  // terminal is as before, stty -g included.
  void expectEachShellGetsItsTerminalBack(const std::string& run, const std::string& said = "") {
    for (const Shell& shell : kShells) {
      SCOPED_TRACE(shell.name);
      if (!installed(shell)) {
        std::cout << "[  SKIPPED ] " << shell.name << " is not installed\n";
        continue;
      }
      startShell(shell);
      const std::string before = sttyNow("before");
      const std::string shownBefore = screenModes();
      runToItsEnd(run);
      ASSERT_TRUE(session().waitUntil([&] { return programsGone(); }))
          << "the menu or qlr stayed behind the shell";
      if (!said.empty()) {
        EXPECT_TRUE(session().waitFor(said));
      }
      EXPECT_EQ(sttyNow("after"), before);
      EXPECT_EQ(screenModes(), shownBefore);
      command("echo alive-$((6*7))");
      EXPECT_TRUE(session().waitFor("alive-42"));
      endSession();
    }
  }

  test_support::TempDir binDir_{"bin"};
  const fs::path bin_ = fs::path(binDir_.base()) / "bin";
  test_support::TempDir state_{"stty"};
};

TEST_F(LeftBehind, QlrStartedWithAnAmpersandByAScriptThatEnds) {
  expectEachShellGetsItsTerminalBack("bash -c 'qlr & sleep 2'", kStartItInTheForeground);
}

TEST_F(LeftBehind, QlrStartedWithAnAmpersandInASubshellThatEnds) {
  expectEachShellGetsItsTerminalBack("(qlr & sleep 0.3)", kStartItInTheForeground);
}

TEST_F(LeftBehind, TheMenuStartedWithAnAmpersandByAScriptThatEnds) {
  expectEachShellGetsItsTerminalBack(
      "cd " + quote(quill_.string()) + " && bash -c 'quill & sleep 1'", kStartItInTheForeground);
}

TEST_F(LeftBehind, QlrEndedByATimeout) {
  expectEachShellGetsItsTerminalBack("timeout 3 qlr");
}

// A menu left behind finds that another program has since set modes of its
// own (an editor, here stty and the alternate screen): it leaves the
// terminal to that program as it is, modes and screen, in every shell. Given
// the terminal as its input, qlr started with & by a script is not refused.
TEST_F(LeftBehind, TheMenuLeavesTheTerminalOfTheProgramThatHasItNow) {
  for (const Shell& shell : kShells) {
    SCOPED_TRACE(shell.name);
    if (!installed(shell)) {
      std::cout << "[  SKIPPED ] " << shell.name << " is not installed\n";
      continue;
    }
    startShell(shell);
    const fs::path other = fs::path(state_.base()) / "other";
    runToItsEnd("bash -c 'qlr < /dev/tty & sleep 2'; stty sane -echo; stty -g > " + quote(other.string()) +
                    "; printf '\\033[?1049hEDITOR'",
                "; sleep 600");
    ASSERT_TRUE(session().waitUntil([&] { return programsGone(); }))
        << "the menu or qlr stayed behind the shell";
    const std::string tty = session().format("#{pane_tty}");
    EXPECT_EQ(runCommand("stty -g < " + quote(tty)), test_support::readFile(other.string()));
    EXPECT_EQ(session().format("#{alternate_on}"), "1");
    EXPECT_TRUE(session().waitFor("EDITOR"));
    endSession();
  }
}

// Where no shell takes a stop (the program runs straight in the terminal
// window, its process group orphaned), Ctrl+Z leaves the basic menu going
// with its screen drawn again, by hand and under qlr.
class WithoutJobControl : public JobsInTerminal {};

TEST_F(WithoutJobControl, CtrlZKeepsTheMenuGoingAndItsScreen) {
  for (const char* program : {"quill", "qlr"}) {
    SCOPED_TRACE(program);
    fs::create_directories(quill_);
    start(built(program), Launch().in(program == std::string("quill") ? quill_.string() : ""));
    const pid_t session = sessionId();
    const auto screen = [this] { return withBackgrounds(withClockMasked(session_->lines(true))); };
    const std::vector<std::string> first = screen();
    session_->send("Down");
    ASSERT_TRUE(session_->waitUntil([&] { return screen() != first; }));
    const std::vector<std::string> before = screen();
    const pid_t menu = processIn(session, "quill");
    session_->send("C-z");
    // Under qlr the menu stops for a moment: qlr finds no shell to take
    // the stop and continues it.
    EXPECT_TRUE(session_->waitUntil([&] {
      Process process;
      return readProcess(menu, process) && process.state != 'T' && screen() == before;
    }));
    session_->send("Up");
    EXPECT_TRUE(session_->waitUntil([&] { return screen() == first; })) << "keys answered";
    quit();
    endSession();
  }
}

}  // namespace
}  // namespace e2e
