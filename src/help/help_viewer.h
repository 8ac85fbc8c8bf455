// The help command: the help document \QUILL\QUILL.HLP shown in a framed,
// scrolling window with a position indicator, or a notice when it is
// missing; and the pieces it is built from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "help/text_lines.h"
#include "platform/host.h"
#include "screen/colour.h"
#include "screen/rect.h"
#include "screen/text_output.h"
#include "screen/windows.h"

namespace help {

inline constexpr int kHelpLineCapacity = 200;
inline constexpr std::string_view kHelpDocumentPath = "\\QUILL\\QUILL.HLP";

// Where and how viewTextLines draws: the window's top-left corner, the
// colours of the text and of the frame, the frame, the rows and columns of
// text, and the sound of a refused key.
struct TextWindow {
  int top = 3;
  int left = 4;
  screen::Colours text{screen::Colour::Black, screen::Colour::Cyan};
  screen::Colours frameColours{screen::Colour::Black, screen::Colour::Cyan};
  screen::Frame frame = screen::Frame::Double;
  int visibleRows = 15;
  int width = 70;
  screen::ErrorSound refusal;
};

// What the help window takes from the edition: its frame and error sound.
struct HelpStyle {
  screen::Frame frame = screen::Frame::Double;
  screen::ErrorSound refusal;
};

// The "Help" command of the main menu; the caller redraws the screen after.
void showHelpDocument(platform::Host& host, const HelpStyle& style);

// Shows lines 1 to lineCount in the window and scrolls them with the cursor
// and page keys until Escape. The window has min(lineCount, visibleRows)
// text rows. A lineCount below 1 (or a window without rows or columns)
// draws nothing.
void viewTextLines(platform::Host& host, const TextWindow& window, int lineCount,
                   const TextLines& lines, std::string_view title);

// What a click or a wheel step is to a scrolling text window: a left click
// in its top half is PgUp, in its bottom half PgDn; a wheel step is up to
// three Ups or Downs, as many as there are lines to scroll that way; a
// right click is Esc; anything else is no key.
std::vector<std::string> pageKeysForMouse(const screen::Rect& window, int linesUp, int linesDown,
                                          const platform::MouseEvent& event);

inline constexpr int kScrollUp = 1;
inline constexpr int kScrollDown = -1;

// Moves the contents of the rectangle by lineCount rows: direction
// kScrollUp or kScrollDown (anything else does nothing). The emptied rows
// take the attribute of the cell above-left of the rectangle, and the text
// is written at column left of the emptied edge row. A lineCount of 0, or
// one that covers the rectangle, empties it all.
void scrollRegion(platform::VideoMemory& video, screen::Rect region, int lineCount, int direction,
                  std::string_view text);

}  // namespace help
