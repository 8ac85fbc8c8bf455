// End to end on a pseudo-terminal: Esc and the key after it, however the
// terminal sends them. GNU screen with its default settings holds a lone
// Esc until the next key and sends the two at once; tmux does for a key
// pressed within its escape time. Whether they come in one read, in two
// within the Esc delay or in two past it, and whatever the Esc closes (the
// help window, a list) or does (a field of the form), Esc acts, then the
// key. The flushes of the keyboard still drop keys sent with any other key.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e/pty_fixture.h"
#include "support/records.h"

namespace e2e {
namespace {

using test_support::blanks;
using test_support::linkRecord;
using test_support::pageOf;

enum class Arrival { OneRead, WithinTheDelay, PastTheDelay };

struct Place {
  const char* name;
  // A key and what it brings up; nothing to wait for where no flush
  // comes before the next key is read.
  std::vector<std::pair<std::string, std::string>> opening;
  std::string key;  // typed after the Esc
};

struct EscCase {
  Place place;
  Arrival arrival;
};

void PrintTo(const EscCase& c, std::ostream* out) { *out << c.place.name; }

class EscThenAKey : public OnPty, public ::testing::WithParamInterface<EscCase> {
 protected:
  void SetUp() override {
    OnPty::SetUp();
    writeMainPage({entry("^Alpha", "APPS", "RUN.EXE"), linkRecord("^Games", blanks(8))});
    std::ofstream(drive_ / "QUILL" / "QUILL.002", std::ios::binary)
        << pageOf({entry("^Chess", "APPS", "CHESS.EXE")});
    std::ofstream(drive_ / "QUILL" / "QUILL.HLP", std::ios::binary) << "Help line 01\r\n";
  }
  // Polls until the screen the program drew holds the condition.
  ::testing::AssertionResult screenHolds(const std::function<bool(const ScreenModel&)>& holds,
                                         const std::string& what) {
    if (pollUntil([&] { return holds(screen()); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << "; the screen:\n" << screen().text();
  }
  ::testing::AssertionResult screenShows(const std::string& text) {
    return screenHolds([&](const ScreenModel& s) { return s.shows(text); },
                       "\"" + text + "\" did not show");
  }
};

// What the Esc does where each place's opening keys leave the program.
bool escActed(const std::string& place, const ScreenModel& screen) {
  if (place == "help window") return !screen.shows("Help line 01") && screen.shows("Quit Menu");
  if (place == "the form's drive field") return screen.cursorRow() == 7;  // in the path field
  return !screen.shows("Alpha") && !screen.shows("Chess") && screen.shows("Quit Menu");
}

// What the key after the Esc brings up there.
bool keyActed(const std::string& place, const ScreenModel& screen) {
  if (place == "help window") return screen.shows("Alpha") && !screen.shows("Help line 01");
  if (place == "the form's drive field")
    return screen.glyph(6, 32) == "C" &&
           screen.glyph(7, 32) + screen.glyph(7, 33) + screen.glyph(7, 34) + screen.glyph(7, 35) ==
               "XPPS";
  return screen.shows("Help line 01");
}

TEST_P(EscThenAKey, EscActsThenTheKey) {
  const EscCase& c = GetParam();
  PtyOptions options = optionsFor("quill");
  // Long enough that the second read comes well within it, however busy
  // the machine.
  if (c.arrival == Arrival::WithinTheDelay) options.env.push_back("ESCDELAY=5000");
  start(options);
  for (const auto& [key, awaited] : c.place.opening) {
    if (awaited.empty()) {
      pty_->type(key);
      continue;
    }
    press(key, awaited);
  }
  const std::string name = c.place.name;
  switch (c.arrival) {
    case Arrival::OneRead:
      pty_->type("\x1b" + c.place.key);
      break;
    case Arrival::WithinTheDelay:
      pty_->type("\x1b");
      ASSERT_TRUE(pollUntil([&] { return pty_->unread() == 0; })) << "the Esc was never read";
      pty_->type(c.place.key);
      break;
    case Arrival::PastTheDelay:
      pty_->type("\x1b");
      ASSERT_TRUE(screenHolds([&](const ScreenModel& s) { return escActed(name, s); },
                              "the Esc did not act"));
      pty_->type(c.place.key);
      break;
  }
  EXPECT_TRUE(screenHolds([&](const ScreenModel& s) { return keyActed(name, s); },
                          "the key after the Esc did not act"));
}

const Place kPlaces[] = {
    {"help window", {{"h", "Help line 01"}}, "e"},  // back to the main menu, then Edit
    {"programs list", {{"p", "lpha"}}, "h"},        // back to the main menu, then Help
    {"sub-page list", {{"p", "lpha"}, {"g", "hess"}}, "h"},
    // Esc gives the drive field its C back, X types over the path's A.
    {"the form's drive field", {{"e", "lpha"}, {"a", "] Menu Parameters ["}, {"\r", ""}}, "X"},
};

std::vector<EscCase> everyCase() {
  std::vector<EscCase> cases;
  for (const Place& place : kPlaces)
    for (Arrival arrival : {Arrival::OneRead, Arrival::WithinTheDelay, Arrival::PastTheDelay})
      cases.push_back({place, arrival});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(HoweverTheyArrive, EscThenAKey, ::testing::ValuesIn(everyCase()),
                         [](const ::testing::TestParamInfo<EscCase>& param) {
                           std::string name;
                           for (const char* c = param.param.place.name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           const Arrival a = param.param.arrival;
                           return name + (a == Arrival::OneRead          ? "InOneRead"
                                          : a == Arrival::WithinTheDelay ? "WithinTheDelay"
                                                                         : "PastTheDelay");
                         });

// A key sent with one that closes a screen other than by Esc is typed
// ahead of the next pass, whose flush drops it: here the choice of a
// cleared entry with Help's hot key behind it.
TEST_F(EscThenAKey, AKeySentWithAnyOtherKeyIsStillDropped) {
  store::OptionRecord cleared = entry("^Zed", "", "");
  cleared.driveSpec = "*";
  writeMainPage({cleared});
  start("quill");
  press("p", "ed");
  pty_->type("zh");
  ASSERT_TRUE(screenHolds([](const ScreenModel& s) { return !s.shows("Zed"); },
                          "the programs list did not close"));
  ASSERT_TRUE(pollUntil([&] { return pty_->unread() == 0; }));
  press("p", "ed");  // the main menu takes this key: h was dropped
  EXPECT_FALSE(screen().shows("Help line 01"));
}

}  // namespace
}  // namespace e2e
