// The hot-key selection list: draws a framed, shadowed column of items with
// a bar, then reads keys (bar moves, Enter, hot keys, Esc) while it keeps
// the clock line up to date, and gives up to the screen saver when no key
// has come for about three minutes.
#include "screen/selection_list.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/keys.h"
#include "screen/palette.h"
#include "screen/screen_saver.h"
#include "screen/text_output.h"
#include "screen/windows.h"

namespace screen {
namespace {

constexpr int kClockRow = 23;
constexpr int kTimeColumn = 10;
constexpr int kTimeFieldWidth = 10;  // " hh:mm:ss "
constexpr uint8_t kBackdropFill = 178;
constexpr int kDateColumn = 61;

// The extended keys that move the bar.
using platform::kDown, platform::kEnd, platform::kHome, platform::kPgDn, platform::kPgUp,
    platform::kUp;

using platform::asciiUpper;
using platform::repeatedKey;

// Every byte of the key text, the scan code of an extended key included,
// so that extended codes which are lower-case letters act as their
// capitals (Alt+F1, code 104, becomes Up): meant.
std::string upperKey(const std::string& key) { return asciiUpper(key); }

bool isMoveKey(const std::string& key) {
  if (!platform::isExtended(key)) return false;
  const int code = platform::scanCodeOf(key);
  return code == kHome || code == kUp || code == kPgUp || code == kEnd || code == kDown ||
         code == kPgDn;
}

bool isCharacterKey(const std::string& key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ' &&
         static_cast<unsigned char>(key[0]) <= 127;
}

struct ListState {
  platform::Host& host;
  std::span<const std::string> items;  // index 0 is item 1
  int count, column, row;
  char marker;
  const ListColours& colours;
  std::vector<std::optional<char>> hotKeys;  // index 0 is item 1
  int width = 0;                             // W, the shown width
  int cur = 1;
  int result = 0;
};

// The upper-case character after the first marker; a marker at the very
// end gives a space; no marker, no hot key.
std::optional<char> hotKeyOf(const std::string& text, char marker) {
  const size_t at = text.find(marker);
  if (at == std::string::npos) return std::nullopt;
  return at + 1 < text.size() ? asciiUpper(text[at + 1]) : ' ';
}

bool isHotKey(const ListState& s, const std::string& key) {
  if (!isCharacterKey(key)) return false;
  return std::find(s.hotKeys.begin(), s.hotKeys.end(), key[0]) != s.hotKeys.end();
}

// The colours of an item's text in a look.
Colours textColours(const ListColours& colours, ItemLook look) {
  return look == ItemLook::Bar ? colours.bar : colours.items;
}

// Item i on its background of W + 2 cells.
const std::string& itemOf(const ListState& s, int i) { return s.items[static_cast<size_t>(i - 1)]; }

void drawItem(ListState& s, int i, ItemLook look) {
  platform::Console& console = s.host.console();
  setColours(console, textColours(s.colours, look));
  const int screenRow = s.row + i - 1;
  console.moveCursor(screenRow, s.column - 1);
  console.print(std::string(static_cast<size_t>(std::max(s.width + 2, 0)), ' '));
  console.moveCursor(screenRow, s.column);
  drawItemText(console, itemOf(s, i), s.colours, s.marker, look);
}

void openList(ListState& s) {
  size_t maxLen = 0;
  for (const std::string& item : s.items) {
    s.hotKeys.push_back(hotKeyOf(item, s.marker));
    maxLen = std::max(maxLen, item.size());
  }
  s.width = static_cast<int>(maxLen) - 1;
  platform::VideoMemory& video = s.host.video();
  const Rect window{s.row - 1, s.column - 2, s.row + s.count, s.column + s.width + 1};
  drawWindow(video, window, Frame::Double, s.colours.items, "");
  dropShadow(video, shadowOf(window));
  attendWithin(s.host.console(), window);
  s.host.console().showCursor(false);
  for (int i = 1; i <= s.count; ++i) drawItem(s, i, ItemLook::Normal);
  s.cur = 1;
  drawItem(s, 1, ItemLook::Bar);
}

void listBeep(platform::Host& host) { host.playMusic("MB T120 L50 O3 AF"); }

// The time as the clock's field shows it: " hh:mm:ss ", " hh:mm " or nothing.
std::string timeField(const platform::LocalTime& t, platform::ClockFace face) {
  const std::string time = platform::timeOfDayText(t);
  if (face == platform::ClockFace::Off) return "";
  return " " + (face == platform::ClockFace::Minutes ? time.substr(0, 5) : time) + " ";
}

// The time in columns 10 to 19, the cells it leaves the backdrop's fill;
// then the date, whose colours the console keeps. Cells written again
// unchanged send nothing to the terminal, so the row changes (and a screen
// reader reads it) only as often as the face shows a change.
void printClockLine(platform::Host& host, const platform::LocalTime& t) {
  platform::Console& console = host.console();
  const std::string time = timeField(t, host.clockFace());
  const int filled = kTimeFieldWidth - static_cast<int>(time.size());
  if (!time.empty()) printAt(console, kClockRow, kTimeColumn, kStatusText, time);
  if (filled > 0)
    printAt(console, kClockRow, kTimeColumn + kTimeFieldWidth - filled, kPlainText,
            std::string(static_cast<size_t>(filled), static_cast<char>(kBackdropFill)));
  printAt(console, kClockRow, kDateColumn, kStatusText, " " + platform::dateText(t) + " ");
}

// The items' rows between the frame's sides, the cells the bar covers.
Rect itemCells(const ListState& s) {
  return {s.row, s.column - 1, s.row + s.count - 1, s.column + s.width};
}

// The keys of what the user did: a key is itself, a click the keys it
// stands for here (possibly none).
std::vector<std::string> keysOf(const ListState& s, const platform::UserInput& input) {
  if (input.mouse) return listKeysForMouse(itemCells(s), s.cur, *input.mouse);
  if (input.key.empty()) return {};
  return {input.key};
}

// Waits for a key (or a click that stands for keys) with the clock line
// kept up to date. None when the idle time ran out. The timeout compares
// minute values only, so it fires two to three minutes after the wait
// began, and a wait begun at minute 57 to 59 ends at minute 3 of the next
// hour: meant. A key read at the very reading at which the time runs out
// is dropped.
std::optional<std::vector<std::string>> waitForListKeys(const ListState& s) {
  platform::Host& host = s.host;
  int m0 = host.localTime().minute;
  if (m0 >= 57) m0 = 0;
  for (;;) {
    std::vector<std::string> keys = keysOf(s, host.readInput());
    const platform::LocalTime now = host.localTime();
    if (now.minute == m0 + 3) return std::nullopt;
    printClockLine(host, now);
    if (!keys.empty()) return keys;
    host.waitForKey(platform::msToNextSecond(now));
  }
}

// Moves cur for a bar key; Enter and Esc are handled by the caller.
void moveBar(ListState& s, int code) {
  switch (code) {
    case kUp: s.cur = s.cur == 1 ? s.count : s.cur - 1; break;
    case kDown: s.cur = s.cur == s.count ? 1 : s.cur + 1; break;
    case kHome: case kPgUp: s.cur = 1; break;
    default: s.cur = s.count; break;  // End, PgDn
  }
}

// The last item whose hot key is c wins; false when none has it.
bool pickByHotKey(ListState& s, char c) {
  bool matched = false;
  for (int i = 1; i <= s.count; ++i) {
    if (s.hotKeys[static_cast<size_t>(i - 1)] == c) {
      s.result = i;
      s.cur = i;
      matched = true;
    }
  }
  return matched;
}

// Acts on one key; a result when the list is done.
std::optional<int> handleKey(ListState& s, const std::string& key) {
  const bool move = isMoveKey(key);
  const bool hot = isHotKey(s, key);
  if (move || hot) drawItem(s, s.cur, ItemLook::Normal);
  if (move) {
    moveBar(s, platform::scanCodeOf(key));
    drawItem(s, s.cur, ItemLook::Bar);
    return std::nullopt;
  }
  if (platform::isKey(key, platform::kEnterKey)) return s.cur;
  if (platform::isKey(key, platform::kEscKey)) return 0;
  if (isCharacterKey(key) && pickByHotKey(s, key[0])) {
    drawItem(s, s.cur, ItemLook::Bar);
    return s.result;
  }
  listBeep(s.host);
  return std::nullopt;
}

}  // namespace

std::vector<std::string> listKeysForMouse(const Rect& items, int current,
                                          const platform::MouseEvent& event) {
  const int count = rowsOf(items);
  switch (event.button) {
    case platform::MouseButton::WheelUp: return repeatedKey(current > 1 ? 1 : 0, kUp);
    case platform::MouseButton::WheelDown: return repeatedKey(current < count ? 1 : 0, kDown);
    case platform::MouseButton::Right: return {std::string(1, platform::kEscKey)};
    case platform::MouseButton::Left: break;
    default: return {};
  }
  const std::optional<CellInRect> cell = cellIn(items, event.row, event.column);
  if (!cell) return {};
  const int item = cell->row;
  std::vector<std::string> keys = item < current ? repeatedKey(current - item, kUp)
                                                 : repeatedKey(item - current, kDown);
  keys.emplace_back(1, platform::kEnterKey);
  return keys;
}

void drawItemText(platform::Console& console, std::string_view text, const ListColours& colours,
                  char marker, ItemLook look) {
  const Colours hot = look == ItemLook::Bar ? colours.bar : colours.hot;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == marker) {
      ++i;
      setColours(console, hot);
    }
    if (i < text.size()) console.print(text.substr(i, 1));
    setColours(console, textColours(colours, look));
  }
}

int runSelectionList(platform::Host& host, std::span<const std::string> items, int column, int row,
                     char marker, const ListColours& colours) {
  const auto count = static_cast<int>(std::min<size_t>(items.size(), ItemTexts::kSlots + 1));
  if (count < 1 || count > ItemTexts::kSlots || column < 1 || column > 80 || row < 1 ||
      row > 24)
    return 0;
  ListState s{host, items, count, column, row, marker, colours, {}};
  openList(s);
  for (;;) {
    // The cursor, hidden, rests on the bar's first character.
    host.console().restCursorAt(s.row + s.cur - 1, s.column);
    const std::optional<std::vector<std::string>> keys = waitForListKeys(s);
    if (!keys) {
      screenSaver(host);
      drawBackdrop(host.console());
      return 0;
    }
    for (const std::string& key : *keys)
      if (const std::optional<int> done = handleKey(s, upperKey(key))) return *done;
  }
}

}  // namespace screen
