// Windows, frames, dividers, shadows, the full-screen backdrop and the
// one-key question, all drawn straight into video memory.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"
#include "screen/text_output.h"

namespace screen {

// Frame styles 1 to 4 (0 none, 5 to 8 the same with a black shadow first).
void drawWindow(platform::VideoMemory& video, int top, int left, int bottom, int right,
                int style, int foreground, int background, std::string_view title);
// Horizontal dividers for styles 1 to 4, vertical ones for 5 to 8.
void drawDivider(platform::VideoMemory& video, int firstRow, int firstColumn, int secondRow,
                 int secondColumn, int style, int foreground, int background);
// Darkens column left (rows top - 1 to bottom + 1) and row bottom + 1
// (columns left + 1 to right + 2); nothing on a monochrome display.
void dropShadow(platform::VideoMemory& video, int top, int left, int bottom, int right);
// The background: framed screen with the title bar, shaded fill, divider
// on row 21 above the status rows.
void drawBackdrop(platform::Console& console);
// Shows prompt + " [ ]" and waits for a key from 33 to 126 (others sound
// the error tones). column 0 is replaced by the centred column.
void askKey(platform::Host& host, int row, int& column, int foreground, int background,
            std::string_view prompt, std::string& answer, const ErrorSound& refusal);

}  // namespace screen
