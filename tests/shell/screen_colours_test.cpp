// The colour pairs the screens draw glyphs in, gathered by walking the
// whole menu of both editions on the scripted host with random keys and
// looking at the screen each time it is shown: what a terminal of sixteen
// colours is sent for each pair reads at least 3:1 in the common palettes
// (xterm's, VTE's, GNOME Terminal's, the Linux console's).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "help/help_viewer.h"
#include "platform/cp437/cp437.h"
#include "platform/encoder/readable_colours.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"
#include "screen/palette.h"
#include "shell/main_loop.h"
#include "soak/random_keys.h"
#include "store/option_record.h"
#include "store/scramble.h"
#include "support/records.h"
#include "support/temp_drive.h"

namespace shell {
namespace {

using platform::readableAttribute;

constexpr int kKeysPerEdition = 6000;

std::string hexByte(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// Where a pair was first seen: its cell and the row's text.
struct Sighting {
  int cells = 0;
  std::string where;
};
using Pairs = std::map<uint8_t, Sighting>;

// Each time the program shows its screen (it waits for a key or pauses),
// every cell that holds a glyph counts its attribute. More keys are typed
// whenever the script runs out, until the budget is spent.
class LookingHost : public platform::ScriptedHost {
  std::string place(int row, int column) const {
    std::string text;
    for (char ch : rowText(row)) platform::appendCp437AsUtf8(text, static_cast<uint8_t>(ch));
    return "row " + std::to_string(row) + " column " + std::to_string(column) + " of \"" +
           text.substr(0, text.find_last_not_of(' ') + 1) + "\"";
  }

 public:
  using ScriptedHost::ScriptedHost;
  std::function<void()> whenScriptDone;
  Pairs pairs;

  void waitForKey(int maxMs) override {
    look();
    if (scriptDone() && whenScriptDone) whenScriptDone();
    ScriptedHost::waitForKey(maxMs);
  }
  void pause(int ms) override {
    look();
    ScriptedHost::pause(ms);
  }

 private:
  void look() {
    for (int row = 1; row <= platform::kRows; ++row)
      for (int column = 1; column <= platform::kColumns; ++column) {
        if (platform::cp437ToUnicode(video().charAt(row, column)) == U' ') continue;
        Sighting& seen = pairs[video().attrAt(row, column)];
        if (seen.cells++ == 0) seen.where = place(row, column);
      }
  }
};

store::OptionRecord entry(const std::string& title, const std::string& drive,
                          const std::string& flags, const std::string& password) {
  return store::OptionRecord{
      store::fitToWidth(title, store::kTitleWidth),
      drive,
      store::fitToWidth("APPS", store::kPathWidth),
      store::fitToWidth("RUN.EXE", store::kRunNameWidth),
      flags.substr(0, 1),
      flags.substr(1, 1),
      store::scrambleText(store::fitToWidth(password, store::kPasswordWidth))};
}

// A main page of programs (one asks for options), a page link and a
// cleared entry; the link's sub-page; the help document.
void putPages(const test_support::TempDrive& drive) {
  drive.put(
      "QUILL.DAT",
      test_support::pageOf({entry("^Word processor", "C", "  ", ""),
                            entry("^Options asked", "C", "Y ", ""), entry("^Games", "P", "  ", ""),
                            test_support::clearedRecord(), entry("^Locked", "C", " Y", "key")}));
  drive.put("QUILL.003", test_support::pageOf(
                             {entry("^Chess", "C", "  ", ""), entry("^Draughts", "D", "Y ", "")}));
  drive.put("QUILL.HLP", test_support::readFile(std::string(QUILL_SOURCE_DIR) + "/docs/QUILL.HLP"));
}

// Runs after runs of one edition (a launch or Quit ends a run) until the
// keys are spent; the pairs of every screen shown.
Pairs walk(const edition::Edition& edition, uint32_t seed) {
  test_support::TempDrive drive("colours");
  putPages(drive);
  LookingHost host(&drive.files());
  host.setIdleAllowance(0);
  host.setTime(platform::LocalTime{2026, 12, 20, 9, 30, 0, 0});
  soak::RandomKeys keys(seed);
  int typed = 0;
  host.whenScriptDone = [&] {
    if (typed >= kKeysPerEdition) return;
    keys.type(host, 50);
    typed += 50;
  };
  for (bool more = true; more;) {
    MenuState state(edition);
    state.ownerPassword = "owner";
    try {
      edition.secured ? runMainLoop(host, state) : runMenu(host, state);
    } catch (const platform::ProgramEnd&) {
    } catch (const platform::ScriptExhausted&) {
      more = false;
    }
  }
  return host.pairs;
}

// The pair a walk must have met for each kind of screen: the lists (items,
// bar, hot letters), the status rows, the messages, the form, the help.
std::vector<std::pair<const char*, uint8_t>> screensToReach() {
  using screen::textAttribute;
  std::vector<std::pair<const char*, uint8_t>> wanted;
  const auto add = [&wanted](const char* what, screen::Colours colours) {
    wanted.emplace_back(what, static_cast<uint8_t>(textAttribute(colours)));
  };
  const std::pair<const char*, const screen::ListColours*> lists[] = {
      {"main menu", &screen::kMainMenuList},
      {"programs list", &screen::kProgramsList},
      {"sub-page list", &screen::kSubPageList},
      {"maintenance list", &screen::kMaintenanceList},
      {"page-link choices", &screen::kChoiceList}};
  for (const auto& [name, colours] : lists) {
    add(name, colours->items);
    add(name, colours->bar);
    add(name, colours->hot);
  }
  add("plain text", screen::kPlainText);
  add("status rows", screen::kStatusText);
  add("message window", screen::kMessageText);
  add("parameters form", screen::kFormText);
  add("help viewer", help::TextWindow{}.text);
  return wanted;
}

TEST(ScreenColours, EveryPairTheScreensDrawGlyphsInReadsInSixteenColours) {
  Pairs pairs = walk(edition::basic(), 20261220);
  for (const auto& [attr, seen] : walk(edition::secured(), 437)) {
    Sighting& both = pairs[attr];
    if (both.cells == 0) both.where = seen.where;
    both.cells += seen.cells;
  }
  for (const auto& [what, attr] : screensToReach())
    EXPECT_EQ(pairs.count(attr), 1u)
        << "the walk never showed the " << what << " (" << hexByte(attr) << ")";

  for (const auto& [attr, seen] : pairs) {
    const uint8_t sent = readableAttribute(attr);
    const int fg = sent & 15, bg = sent >> 4 & 7;
    std::printf("[ colours ] %s sent as %s: least %.2f:1 (was %.2f:1), %d cells, first at %s\n",
                hexByte(attr).c_str(), hexByte(sent).c_str(), platform::leastContrast(fg, bg),
                platform::leastContrast(attr & 15, attr >> 4 & 7), seen.cells, seen.where.c_str());
    if (fg == bg) {
      // Only a window's shadow goes solid: dark grey on black.
      EXPECT_EQ(attr & 0x7F, 0x08) << hexByte(attr) << " hides its glyphs, first at " << seen.where;
      continue;
    }
    EXPECT_GE(platform::leastContrast(fg, bg), platform::kReadableContrast)
        << hexByte(attr) << " sent as " << hexByte(sent)
        << " in the common palette it reads worst in, first at " << seen.where;
  }
}

// A hot letter must stand apart from its item, and the bar from both.
TEST(ScreenColours, HotLettersAndTheBarStayApartInSixteenColours) {
  for (const screen::ListColours* list :
       {&screen::kMainMenuList, &screen::kProgramsList, &screen::kSubPageList,
        &screen::kMaintenanceList, &screen::kChoiceList}) {
    const auto sent = [](screen::Colours colours) {
      return readableAttribute(static_cast<uint8_t>(screen::textAttribute(colours)));
    };
    SCOPED_TRACE(hexByte(screen::textAttribute(list->items)));
    EXPECT_NE(sent(list->hot), sent(list->items));
    EXPECT_NE(sent(list->bar), sent(list->items));
    EXPECT_NE(sent(list->bar), sent(list->hot));
  }
}

}  // namespace
}  // namespace shell
