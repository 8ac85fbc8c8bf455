// The "] Menu Parameters [" form: the fields of the working record edited
// one after the other, the kind of entry decided by the drive field, and
// the three closing lines for the caller's question.
#pragma once

#include <string_view>

#include "platform/host.h"
#include "screen/text_output.h"
#include "store/option_record.h"

namespace editor {

// The rows of the form, which differ between the editions: the secured
// form is two rows taller for its PassWord line on row 11.
struct FormLayout {
  int bottom;           // the window's bottom row
  int divider;          // the row of the divider above the closing lines
  int firstClosingRow;  // the first of the three closing lines
  int questionRow;      // the caller's question, inside the window above the divider
  bool passwordLine;    // the PassWord line is shown and edited
};

// 1 when the text starts with "^", a digit or an ASCII letter.
bool fieldHasValue(std::string_view text);

struct DriveCheck {
  bool accepted = false;
  bool pageLink = false;
};
// The drive field against the counted part of the list A to J, P.
DriveCheck validateDriveSpec(std::string_view driveSpec, bool pageLinksAllowed);

// Where the form edits an entry: on the main page, where the drive field
// may make it a page link to the sub-page of linkPosition, or inside a
// sub-page, where it may not.
struct FormPlace {
  bool pageLinksAllowed = false;
  int linkPosition = 0;  // the main-page position of the entry edited there
};

// Edits the working copy of a record in place in a form of the layout
// given. An accepted page link has its sub-page file created when missing
// (openSubPageFile). The PassWord line is taken only blank or beginning
// with a letter or a digit; anything else sounds refusal and is edited
// again.
void editMenuParameters(platform::Host& host, store::OptionRecord& record, FormPlace place,
                        const FormLayout& layout, const screen::ErrorSound& refusal);

}  // namespace editor
