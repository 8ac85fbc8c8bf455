// The hot-key selection list that every menu of the system is: a framed,
// shadowed column of up to 15 items with a bar, hot keys, the clock line
// while it waits, and the screen saver after about three idle minutes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "screen/colour.h"
#include "screen/rect.h"

namespace screen {

// The item table handed to every list: items numbered 1 to 15.
class ItemTexts {
 public:
  static constexpr int kSlots = 15;
  std::string& operator[](int number) { return items_.at(static_cast<size_t>(number - 1)); }
  const std::string& operator[](int number) const {
    return items_.at(static_cast<size_t>(number - 1));
  }
  // Items 1 on from texts (at most 15); the items after them keep theirs.
  void assignFrom(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size() && i < items_.size(); ++i) items_[i] = texts[i];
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

// Shows items 1 to count from (row, column) and runs the dialogue. Returns
// the chosen item, or 0 for Esc, the idle timeout or arguments out of range.
int runSelectionList(platform::Host& host, const ItemTexts& items, int count, int column,
                     int row, char marker, const ListColours& colours);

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
