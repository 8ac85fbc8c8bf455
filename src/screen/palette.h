// The colours of the system in one place: the colour set of each kind of
// list, and the colour pairs more than one part of the screen shares.
#pragma once

#include "screen/colour.h"
#include "screen/selection_list.h"

namespace screen {

// Cleared screens, the backdrop's shaded fill and the status rows.
inline constexpr Colours kPlainText{Colour::LightGrey, Colour::Black};
// The backdrop's frame and everything on row 23 that stands on it: the
// clock, the status lines, the password prompt.
inline constexpr Colours kStatusText{Colour::Black, Colour::LightGrey};
// Message windows and their questions.
inline constexpr Colours kMessageText{Colour::LightGrey, Colour::Red};
// The menu parameters form and the questions asked inside it.
inline constexpr Colours kFormText{Colour::Black, Colour::Green};

// Every list has its bar black on white and its hot letters yellow on the
// list's own background.
constexpr ListColours listColoursOn(Colours items) {
  return {items, {Colour::Black, Colour::LightGrey}, {Colour::Yellow, items.background}};
}

inline constexpr ListColours kMainMenuList = listColoursOn({Colour::LightGrey, Colour::Blue});
// "Programs Menu": the main page, and a sub-page opened from it.
inline constexpr ListColours kProgramsList = listColoursOn({Colour::LightGrey, Colour::Red});
inline constexpr ListColours kSubPageList = listColoursOn({Colour::LightGrey, Colour::Brown});
// The pages as Edit, Add, Delete and Move list them.
inline constexpr ListColours kMaintenanceList = listColoursOn({Colour::Black, Colour::Green});
// The two-line choices of those commands for a page link.
inline constexpr ListColours kChoiceList = listColoursOn({Colour::LightGrey, Colour::Brown});

}  // namespace screen
