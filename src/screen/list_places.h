// Where the menu's lists stand on the screen: the column and row of each
// list's first item, one name per place. The main page is listed at the
// same place whether it is browsed or changed; its sub-pages each at the
// place of the command that lists them.
#pragma once

namespace screen {

struct ListPlace {
  int column;
  int row;
};

inline constexpr ListPlace kMainMenuPlace{11, 6};
// The main page: Programs Menu and the main-page lists of Edit, Add,
// Delete and Move.
inline constexpr ListPlace kMainPagePlace{20, 4};
inline constexpr ListPlace kBrowsedSubPagePlace{37, 5};  // a sub-page of Programs Menu
inline constexpr ListPlace kEditedSubPagePlace{32, 5};   // of Edit, Add and Delete
inline constexpr ListPlace kMovedSubPagePlace{32, 4};    // of Move
// The two-line choices: what to do with a page link in Edit, and in
// Delete and Move.
inline constexpr ListPlace kEditLinkChoicePlace{31, 12};
inline constexpr ListPlace kLinkChoicePlace{26, 11};

}  // namespace screen
