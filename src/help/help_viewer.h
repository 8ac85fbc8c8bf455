// The help command: the help document \QUILL\QUILL.HLP shown in a framed,
// scrolling window with a position indicator, or a notice when it is
// missing; and the pieces it is built from.
#pragma once

#include <string_view>

#include "help/text_lines.h"
#include "platform/host.h"
#include "screen/text_output.h"

namespace help {

inline constexpr int kHelpLineCapacity = 200;
inline constexpr std::string_view kHelpDocumentPath = "\\QUILL\\QUILL.HLP";

// Where and how viewTextLines draws: the window's top-left corner, the
// colours, the frame style of drawWindow, the rows and columns of text,
// and the sound of a refused key.
struct TextWindow {
  int top = 3;
  int left = 4;
  int textForeground = 0;
  int frameForeground = 0;
  int background = 3;
  int frameStyle = 1;
  int visibleRows = 15;
  int width = 70;
  screen::ErrorSound refusal;
};

// What the help window takes from the edition: its frame and error sound.
struct HelpStyle {
  int frameStyle = 1;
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

// Moves the contents of the rectangle (1-based, corners included) by
// lineCount rows: direction +1 up, -1 down (anything else does nothing).
// The emptied rows take the attribute of the cell above-left of the
// rectangle, and the text is written at column left of the emptied edge
// row. A lineCount of 0, or one that covers the rectangle, empties it all.
void scrollRegion(platform::VideoMemory& video, int top, int left, int bottom, int right,
                  int lineCount, int direction, std::string_view text);

}  // namespace help
