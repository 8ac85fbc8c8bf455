// The hot-key selection list that every menu of the system is: a framed,
// shadowed column of up to 15 items with a bar, hot keys, the clock line
// while it waits, and the screen saver after about three idle minutes.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "screen/colour.h"
#include "screen/rect.h"

namespace screen {

// The item table of a run: the texts its lists were filled with, slot by
// slot, items numbered 1 to 15. A list of a page shows the page's titles
// and, in its lines past them, what the slots there held from an earlier
// list (the main menu's items, another page's titles).
class ItemTexts {
 public:
  static constexpr int kSlots = 15;
  const std::string& operator[](int number) const {
    return items_.at(static_cast<size_t>(number - 1));
  }
  // Items 1 on from texts (at most 15); the items after them keep theirs.
  void assignFrom(std::span<const std::string> texts) {
    std::copy_n(texts.begin(), std::min(texts.size(), items_.size()), items_.begin());
  }
  // Items 1 to count, the lines of a list of count items; none for a count
  // outside 1 to 15, as no list shows that many.
  std::span<const std::string> lines(int count) const {
    if (count < 1 || count > kSlots) return {};
    return std::span<const std::string>(items_).first(static_cast<size_t>(count));
  }

 private:
  std::array<std::string, kSlots> items_;
};

// The colours of a list (the sets the system uses are in palette.h).
struct ListColours {
  Colours items;  // the items and the window
  Colours bar;    // the item under the bar, its hot letter too
  Colours hot;    // a hot letter outside the bar
};

// How an item is drawn: as the others, or under the bar.
enum class ItemLook { Normal, Bar };

// Shows the items (1 to 15 of them) from (row, column) and runs the
// dialogue. Returns the chosen item, numbered from 1, or 0 for Esc, the
// idle timeout or arguments out of range (no items or more than 15, a
// column or row off the screen).
int runSelectionList(platform::Host& host, std::span<const std::string> items, int column, int row,
                     char marker, const ListColours& colours);

// What a click or a wheel step is to a list whose items fill the rows of
// items (item 1 on its top row, between the frame's sides) with the bar
// on item current: a left click on an item is the bar keys that reach it
// and Enter; the wheel is Up or Down while the bar can go that way; a
// right click is Esc; anything else is no key.
std::vector<std::string> listKeysForMouse(const Rect& items, int current,
                                          const platform::MouseEvent& event);

// Prints one item at the cursor in the look given. The marker is not
// shown; the character after it is in the hot colours (the bar's under
// the bar).
void drawItemText(platform::Console& console, std::string_view text, const ListColours& colours,
                  char marker, ItemLook look);

}  // namespace screen
