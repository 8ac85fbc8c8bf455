// Whether and how the terminal is asked for mouse reports: clicks and the
// wheel (no motion) in the SGR form, with the older X10 form still read
// where the terminal knows only that. Asked where the terminal's
// description or its name says it speaks xterm's mouse protocol, never
// when QUILL_MOUSE is 0.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// termName: TERM; described: the description says so (see below);
// quillMouse: QUILL_MOUSE's value, null when unset.
bool mouseReportingWanted(std::string_view termName, bool described, const char* quillMouse);
// The description loaded now (after setupterm) has the mouse key (kmous)
// or xterm's mouse mode (XM).
bool loadedDescriptionHasMouse();
// The same for a description by name; false when it is unknown.
bool descriptionHasMouse(const std::string& termName);

// The sequences that turn the reports on and off.
std::string mouseReportingOn();
std::string mouseReportingOff();

}  // namespace platform
