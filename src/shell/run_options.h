// The run-time option window: a one-line box titled "] Option [" that shows
// the entry's run name and takes the command-line options typed behind it,
// with a small line editor. Only Enter leaves it; Esc clears the line.
#pragma once

#include <string>

#include "platform/host.h"
#include "screen/colour.h"
#include "screen/text_output.h"
#include "store/option_record.h"

namespace shell {

// Draws the window over the screen and returns the options typed (possibly
// empty). The window is left standing: the launch clears the screen next.
std::string askRunOptions(platform::Host& host, const store::OptionRecord& record,
                          const screen::ErrorSound& refusal);

// Edits one line in a field of width columns from column start of row, in
// the colours given, with a blank margin on either side;
// a key that cannot act sounds the refusal. Returns the text from the
// start column to the last character typed, inner and trailing blanks
// included; empty when nothing is left.
std::string editOptionLine(platform::Host& host, int row, int start, int width,
                           screen::Colours colours, const screen::ErrorSound& refusal);

}  // namespace shell
