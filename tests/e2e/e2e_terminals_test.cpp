// End to end on more than one kind of terminal: the menu under tmux with
// tmux's and screen's descriptions, the Linux console's key sequences sent
// through a pseudo-terminal of the test's own, and a locale without UTF-8,
// where the frames must come out as the line-drawing set or plain ASCII.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "store/option_record.h"
#include "support/records.h"
#include "support/shown_bytes.h"
#include "support/temp_dir.h"

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;

const std::string kQuitBatch = "ECHO OFF\r\nCD\\\r\n";
// The main menu's items stand on rows 6 to 12; column 13 is inside each
// item's text and never its hot letter.
constexpr int kFirstItemRow = 6, kItems = 7, kItemColumn = 13;

bool haveDescription(const std::string& term) {
  return std::system(("infocmp " + quote(term) + " >/dev/null 2>&1").c_str()) == 0;
}

// A model of the terminal for what the menu (or tmux's capture with -e)
// sends: cursor moves, erases, SGR, both character sets and UTF-8. Cells in
// the line-drawing set are shown as the box glyphs they stand for.
class ScreenModel {
 public:
  struct Look {
    std::string fg, bg;
    int flags = 0;  // SGR 1 to 9 as bits
    bool operator==(const Look&) const = default;
  };

  void feed(std::string_view b) {
    for (size_t i = 0; i < b.size();) {
      const char c = b[i];
      if (c == '\x1b') i = escape(b, i);
      else if (c == '\r') column_ = 1, ++i;
      else if (c == '\n') row_ = std::min(row_ + 1, 25), ++i;
      else if (c == '\a') ++bells_, ++i;
      else if (c == '\x0e' || c == '\x0f') shifted_ = c == '\x0e', ++i;
      else if (static_cast<unsigned char>(c) < 0x20) ++i;
      else i = print(b, i);
    }
  }
  // A row (from 1) as UTF-8 text.
  std::string row(int r) const {
    std::string text;
    for (int c = 1; c <= 80; ++c) text += cell(r, c).glyph;
    return text;
  }
  const Look& look(int r, int c) const { return cell(r, c).look; }
  int bells() const { return bells_; }
  bool inLineDrawing() const { return shifted_ ? g1_ : g0_; }

 private:
  struct Cell {
    std::string glyph = " ";
    Look look;
  };
  const Cell& cell(int r, int c) const { return cells_[static_cast<size_t>((r - 1) * 80 + c - 1)]; }
  Cell& cell(int r, int c) { return cells_[static_cast<size_t>((r - 1) * 80 + c - 1)]; }

  size_t escape(std::string_view b, size_t i) {
    if (i + 1 >= b.size()) return b.size();
    if (b[i + 1] == '(' || b[i + 1] == ')') {
      if (i + 2 < b.size()) (b[i + 1] == '(' ? g0_ : g1_) = b[i + 2] == '0';
      return i + 3;
    }
    if (b[i + 1] != '[') return i + 2;
    size_t end = i + 2;
    while (end < b.size() && !(b[end] >= 0x40 && b[end] <= 0x7E)) ++end;
    if (end >= b.size()) return b.size();
    const std::string params(b.substr(i + 2, end - i - 2));
    const int n = params.empty() || !std::isdigit(static_cast<unsigned char>(params[0]))
                      ? 0
                      : std::stoi(params);
    switch (b[end]) {
      case 'H': {
        const size_t semi = params.find(';');
        row_ = std::clamp(n == 0 ? 1 : n, 1, 25);
        column_ = semi == std::string::npos ? 1 : std::clamp(std::stoi(params.substr(semi + 1)), 1, 80);
        break;
      }
      case 'C': column_ = std::min(80, column_ + std::max(n, 1)); break;
      case 'X':
        for (int c = column_; c < column_ + std::max(n, 1) && c <= 80; ++c) cell(row_, c) = {" ", look_};
        break;
      case 'J': cells_.assign(cells_.size(), Cell{" ", look_}); break;
      case 'm': sgr(params); break;
      default: break;
    }
    return end + 1;
  }
  void sgr(const std::string& params) {
    std::vector<int> p;
    std::istringstream in(params);
    for (std::string part; std::getline(in, part, ';');) p.push_back(part.empty() ? 0 : std::stoi(part));
    if (p.empty()) p.push_back(0);
    for (size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      if (v == 38 || v == 48) {
        const size_t count = i + 1 < p.size() && p[i + 1] == 5 ? 2 : 4;
        std::string colour;
        for (size_t k = 1; k <= count && i + k < p.size(); ++k) colour += std::to_string(p[i + k]) + ",";
        (v == 38 ? look_.fg : look_.bg) = colour;
        i += count;
      } else if (v == 0) look_ = {};
      else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) look_.fg = std::to_string(v);
      else if (v == 39) look_.fg.clear();
      else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) look_.bg = std::to_string(v);
      else if (v == 49) look_.bg.clear();
      else if (v >= 1 && v <= 9) look_.flags |= 1 << v;
      else if (v >= 22 && v <= 29) look_.flags &= ~(1 << (v - 20));
    }
  }
  size_t print(std::string_view b, size_t i) {
    const auto lead = static_cast<unsigned char>(b[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::string glyph(b.substr(i, length));
    if (inLineDrawing() && length == 1) glyph = lineDrawn(b[i]);
    if (column_ <= 80) cell(row_, column_) = {glyph, look_};
    ++column_;
    return i + length;
  }
  static std::string lineDrawn(char c) {
    static const std::string from = "jklmnqtuvwxa0";
    static const std::vector<std::string> to = {"┘", "┐", "┌", "└", "┼", "─", "├",
                                                "┤", "┴", "┬", "│", "▒", "█"};
    const size_t at = from.find(c);
    return at == std::string::npos ? std::string(1, c) : to[at];
  }

  std::vector<Cell> cells_ = std::vector<Cell>(25 * 80);
  int row_ = 1, column_ = 1;
  bool g0_ = false, g1_ = false, shifted_ = false;
  Look look_;
  int bells_ = 0;
};

// The main menu item under the bar, from 0: the one item whose look differs
// from all the others'; -1 when there is no such item.
int barItem(const ScreenModel& screen) {
  for (int item = 0; item < kItems; ++item) {
    const auto& mine = screen.look(kFirstItemRow + item, kItemColumn);
    int same = 0;
    for (int other = 0; other < kItems; ++other)
      same += screen.look(kFirstItemRow + other, kItemColumn) == mine ? 1 : 0;
    if (same == 1) return item;
  }
  return -1;
}

// The pane as the model sees it, from tmux's capture with colours, where
// shift out (SO) marks the cells of the line-drawing set.
ScreenModel paneScreen(TmuxSession& session) {
  ScreenModel screen;
  screen.feed("\x1b)0");
  std::istringstream in(session.capture(true));
  int row = 1;
  for (std::string line; std::getline(in, line) && row <= 25; ++row)
    screen.feed("\x1b[" + std::to_string(row) + "H" + line);
  return screen;
}

// The program in a pseudo-terminal of 80 x 25 driven by the test itself,
// with the environment given over the test's own.
class PtySession {
 public:
  PtySession(const std::string& workDir, const std::vector<std::string>& env,
             const std::string& program) {
    std::vector<std::string> strings = env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('=') + 1);
      if (std::none_of(env.begin(), env.end(), [&](const std::string& s) { return s.starts_with(name); }))
        strings.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(workDir.c_str()) == 0) execve(argv[0], argv, envp.data());
      _exit(127);
    }
    if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtySession() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0 && master_ >= 0; }
  void send(std::string_view bytes) { (void)!write(master_, bytes.data(), bytes.size()); }
  // Polls until done() holds, reading all the program writes; false after
  // the timeout.
  template <typename Done>
  bool waitUntil(Done done, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd fd{master_, POLLIN, 0};
      poll(&fd, 1, 20);
      readAvailable();
    }
    return true;
  }
  // The program's exit status once it ended; -1 after the timeout.
  int waitForExit(int timeoutMs = 8000) {
    waitUntil([&] { return status_.has_value(); }, timeoutMs);
    return status_.value_or(-1);
  }
  const std::string& output() const { return output_; }
  const ScreenModel& screen() const { return screen_; }

 private:
  void readAvailable() {
    char buffer[4096];
    for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) {
      output_.append(buffer, static_cast<size_t>(n));
      screen_.feed(std::string_view(buffer, static_cast<size_t>(n)));
    }
    int status = 0;
    if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_)
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::optional<int> status_;
  std::string output_;
  ScreenModel screen_;
};

class Terminals : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(drive_ / "QUILL");
    fs::create_directories(drive_ / "TOOLS");
    const store::OptionRecord record{"^Record", "C", "TOOLS", "record.sh", " ", " ",
                                     std::string(8, ' ')};
    dir_.file("QUILL/QUILL.DAT", test_support::pageOf({record}));
  }
  std::string program() const { return std::string(QUILL_BUILD_DIR) + "/quill"; }
  std::string driveSetting() const { return "QUILL_DRIVE_C=" + drive_.string(); }
  std::unique_ptr<PtySession> startInPty(const std::string& term, const std::string& locale) {
    auto session = std::make_unique<PtySession>(
        (drive_ / "QUILL").string(),
        std::vector<std::string>{"TERM=" + term, "LC_ALL=" + locale, "LANG=" + locale, driveSetting()},
        program());
    EXPECT_TRUE(session->started());
    EXPECT_TRUE(session->waitUntil([&] { return session->screen().row(12).find("Quit Menu") != std::string::npos; }))
        << test_support::shownSequence(session->output());
    return session;
  }
  std::unique_ptr<TmuxSession> startInTmux(const std::string& term, const std::string& locale) {
    auto session = std::make_unique<TmuxSession>(
        socketName(), (drive_ / "QUILL").string(),
        "TERM=" + term + " LC_ALL=" + locale + " LANG=" + locale + " " + quote(driveSetting()),
        quote(program()));
    EXPECT_TRUE(session->waitFor("Quit Menu")) << session->capture();
    return session;
  }
  // The tmux server's name: the test's own, with the '/' of a parameterised
  // test's name, which tmux would take for a folder, made a '-'.
  static std::string socketName() {
    std::string name = serverName("quill-terms");
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
  }
  std::string bellFlag(TmuxSession& session) {
    return runCommand(session.tmux() + " display -p -t 0 '#{window_bell_flag}'");
  }

  test_support::TempDir dir_{"terms"};
  const fs::path drive_ = dir_.base();
};

struct KeyStep {
  const char* key;  // tmux's key name or the bytes a terminal sends
  int bar;          // the item under the bar afterwards; -1: none moves, the bell rings
};

// The start-up screen and the bar under tmux with a given description.
class TmuxDescription : public Terminals, public ::testing::WithParamInterface<const char*> {};

TEST_P(TmuxDescription, BarFollowsTheKeysAndAHotKeyQuits) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
  if (!haveDescription(GetParam())) GTEST_SKIP() << "no terminal description " << GetParam();
  auto session = startInTmux(GetParam(), "C.UTF-8");
  EXPECT_EQ(paneScreen(*session).row(1).rfind("╔══] ORB [═", 0), 0u) << session->capture();
  EXPECT_EQ(columnOf(paneScreen(*session).row(6), "║ Programs Menu ║"), 9) << session->capture();
  EXPECT_EQ(barItem(paneScreen(*session)), 0) << session->capture(true);
  EXPECT_EQ(bellFlag(*session), "0\n");
  // Esc takes the bar back to the first item.
  const std::vector<KeyStep> steps = {{"Down", 1},  {"End", 6}, {"Home", 0},   {"Up", 6},
                                      {"PPage", 0}, {"NPage", 6}, {"F1", -1}, {"Escape", 0},
                                      {"Up", 6},    {"Up", 5}};
  for (const KeyStep& step : steps) {
    session->send(step.key);
    if (step.bar < 0) {
      for (int i = 0; i < 150 && bellFlag(*session) != "1\n"; ++i) usleep(20000);
      EXPECT_EQ(bellFlag(*session), "1\n") << step.key << " rings the bell";
      EXPECT_EQ(barItem(paneScreen(*session)), 6) << "after " << step.key;
      continue;
    }
    int bar = -1;
    for (int i = 0; i < 150 && (bar = barItem(paneScreen(*session))) != step.bar; ++i) usleep(20000);
    EXPECT_EQ(bar, step.bar) << "after " << step.key << "\n" << session->capture();
  }
  session->send("q");
  EXPECT_EQ(session->waitForExit(), 0) << session->capture();
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), kQuitBatch);
}

INSTANTIATE_TEST_SUITE_P(TmuxAndScreen, TmuxDescription,
                         ::testing::Values("tmux-256color", "screen-256color"));

// The Linux console's sequences, written into the menu's terminal as the
// console sends them; the bar is read back from what the menu drew.
TEST_F(Terminals, LinuxConsoleKeysMoveTheBarThroughAPseudoTerminal) {
  if (!haveDescription("linux")) GTEST_SKIP() << "no terminal description linux";
  auto session = startInPty("linux", "C.UTF-8");
  EXPECT_EQ(session->screen().row(1).rfind("╔══] ORB [═", 0), 0u) << session->screen().row(1);
  const std::vector<KeyStep> steps = {
      {"\x1b[B", 1},  {"\x1b[4~", 6}, {"\x1b[1~", 0}, {"\x1b[A", 6},
      {"\x1b[5~", 0}, {"\x1b[6~", 6}, {"\x1b[[A", -1}, {"\x1b", 0},
      {"\x1b[A", 6},  {"\x1b[A", 5},
  };
  for (const KeyStep& step : steps) {
    const int bells = session->screen().bells();
    session->send(step.key);
    EXPECT_TRUE(session->waitUntil([&] {
      return step.bar < 0 ? session->screen().bells() > bells
                          : barItem(session->screen()) == step.bar;
    })) << "after " << test_support::shownSequence(step.key) << " the bar is on item "
        << barItem(session->screen());
    if (step.bar < 0) {
      EXPECT_EQ(barItem(session->screen()), 6);
    }
  }
  session->send("\x1b[4~\r");
  EXPECT_EQ(session->waitForExit(), 0);
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), kQuitBatch);
}

TEST_F(Terminals, LinuxConsoleHomeAndEnterOpenTheProgramsAndLaunch) {
  if (!haveDescription("linux")) GTEST_SKIP() << "no terminal description linux";
  auto session = startInPty("linux", "C.UTF-8");
  session->send("\x1b[4~");
  ASSERT_TRUE(session->waitUntil([&] { return barItem(session->screen()) == 6; }));
  session->send("\x1b[1~\r");
  auto showsRecord = [&] {
    for (int r = 1; r <= 25; ++r)
      if (session->screen().row(r).find("Record") != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(session->waitUntil(showsRecord)) << test_support::shownSequence(session->output());
  session->send("\r");
  EXPECT_EQ(session->waitForExit(), 0);
  EXPECT_NE(readFile(drive_ / "QUILL" / "QUILL.BAT").find("record.sh"), std::string::npos)
      << readFile(drive_ / "QUILL" / "QUILL.BAT");
}

TEST_F(Terminals, WithoutUtf8TmuxShowsTheFramesInTheLineDrawingSet) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: no terminal to test in";
  if (!haveDescription("tmux-256color")) GTEST_SKIP() << "no terminal description tmux-256color";
  auto session = startInTmux("tmux-256color", "C");
  const ScreenModel screen = paneScreen(*session);
  EXPECT_EQ(screen.row(1).rfind("┌──] ORB [─", 0), 0u) << session->capture();
  EXPECT_EQ(screen.row(2).rfind("│▒▒▒", 0), 0u) << session->capture();
  EXPECT_EQ(columnOf(screen.row(6), "│ Programs Menu │"), 9) << session->capture();
  session->send("Down");
  int bar = -1;
  for (int i = 0; i < 150 && (bar = barItem(paneScreen(*session))) != 1; ++i) usleep(20000);
  EXPECT_EQ(bar, 1) << session->capture();
  session->send("q");
  EXPECT_EQ(session->waitForExit(), 0) << session->capture();
  EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), kQuitBatch);
}

struct NarrowTerminal {
  const char* term;
  std::vector<std::string> sequences;  // what the output must hold
  const char* top;                     // how row 1 starts
  const char* second;                  // how row 2 starts
};

// In the C locale every byte the menu writes is ASCII: the frames go
// through the terminal's line-drawing set, or are drawn in ASCII where it
// has none, and the terminal is left in its ordinary set.
TEST_F(Terminals, WithoutUtf8EveryByteIsAsciiAndFramesAreLineDrawnOrAscii) {
  const std::vector<NarrowTerminal> terminals = {
      {"xterm-256color", {"\x1b(0", "\x1b(B"}, "┌──] ORB [─", "│▒▒▒"},
      {"linux", {"\x1b)0", "\x0e", "\x0f"}, "┌──] ORB [─", "│▒▒▒"},
      {"dumb", {"+--] ORB [---"}, "+--] ORB [-", "|###"},
  };
  std::string missing;
  for (const NarrowTerminal& t : terminals) {
    SCOPED_TRACE(std::string("TERM=") + t.term);
    if (!haveDescription(t.term)) {
      missing += std::string(" ") + t.term;
      continue;
    }
    auto session = startInPty(t.term, "C");
    EXPECT_EQ(session->screen().row(1).rfind(t.top, 0), 0u) << session->screen().row(1);
    EXPECT_EQ(session->screen().row(2).rfind(t.second, 0), 0u) << session->screen().row(2);
    session->send("\x1b[B");
    EXPECT_TRUE(session->waitUntil([&] { return barItem(session->screen()) == 1; }));
    // A byte past ASCII is no character in this locale: it is dropped.
    session->send("\xE9q");
    EXPECT_EQ(session->waitForExit(), 0);
    EXPECT_EQ(readFile(drive_ / "QUILL" / "QUILL.BAT"), kQuitBatch);
    const std::string& out = session->output();
    const auto high = std::find_if(out.begin(), out.end(), [](char c) { return (c & 0x80) != 0; });
    EXPECT_EQ(high, out.end()) << "a byte past ASCII at " << (high - out.begin()) << " of "
                               << out.size();
    for (const std::string& sequence : t.sequences)
      EXPECT_NE(out.find(sequence), std::string::npos) << test_support::shownSequence(sequence);
    EXPECT_FALSE(session->screen().inLineDrawing());
    fs::remove(drive_ / "QUILL" / "QUILL.BAT");
  }
  if (!missing.empty()) GTEST_SKIP() << "no terminal description for" << missing;
}

}  // namespace
}  // namespace e2e
