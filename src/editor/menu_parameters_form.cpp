// The "] Menu Parameters [" form: draws the frame with the stored values,
// edits the fields of the working record one after the other, decides from
// the drive field whether the entry is a program, a page link (whose
// sub-page file it creates) or a cleared entry, and ends with the three
// lines that explain the caller's question.
#include "editor/menu_parameters_form.h"

#include <string>

#include "editor/field_editor.h"
#include "editor/sub_page_file.h"
#include "platform/ascii.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "screen/windows.h"
#include "store/page_store.h"
#include "store/scramble.h"

namespace editor {
namespace {

constexpr int kLabelColumn = 12;
constexpr int kValueColumn = 32;
constexpr int kClosingColumn = 14;
constexpr std::string_view kDriveLetters = "ABCDEFGHIJP";
constexpr int kTop = 3, kLeft = 10, kRight = 70;
// A value once edited, and the field while it is being edited.
constexpr screen::Colours kEditedValue{screen::Colour::Blue, screen::Colour::Green};
constexpr screen::Colours kEditing{screen::Colour::Black, screen::Colour::LightGrey};

// One editable field of the record: its row, label, width and place.
struct Field {
  int row;
  std::string_view label;
  size_t width;
  std::string store::OptionRecord::*member;
  FieldKind kind = FieldKind::Plain;
};

const Field kTitle{5, "Program Title    : ", store::kTitleWidth,
                   &store::OptionRecord::programTitle};
const Field kDrive{6, "Drive Spec       : ", store::kDriveWidth, &store::OptionRecord::driveSpec};
const Field kPath{7, "Path Spec        : ", store::kPathWidth, &store::OptionRecord::pathSpec};
const Field kRunName{8, "Program Run Name : ", store::kRunNameWidth, &store::OptionRecord::runName};
const Field kOption{9, "Program Option   : ", store::kFlagWidth, &store::OptionRecord::optionFlag};
const Field kPause{10, "Pause Option     : ", store::kFlagWidth, &store::OptionRecord::pauseFlag};
const Field kPassword{11, "PassWord         : ", store::kPasswordWidth,
                      &store::OptionRecord::password, FieldKind::Masked};

const Field* const kShownFields[] = {&kTitle, &kDrive, &kPath, &kRunName, &kOption, &kPause};

std::string blanks(size_t width) { return std::string(width, ' '); }

// The stored password as the form first shows it: masked, or blank when
// the field holds no text at all (the zero bytes of a slot never written),
// so that the line does not look like a password where none is asked for.
std::string shownStoredPassword(const std::string& password) {
  const bool text = password.find_first_not_of(std::string_view(" \0", 2)) != std::string::npos;
  return text ? starMask(password) : blanks(password.size());
}

void drawForm(platform::Host& host, const store::OptionRecord& record,
              const FormLayout& layout) {
  platform::Console& console = host.console();
  const std::string shade(78, static_cast<char>(178));
  for (int row = 22; row <= 24; ++row) screen::printAt(console, row, 2, screen::kPlainText, shade);
  const screen::Rect window{kTop, kLeft, layout.bottom, kRight};
  screen::drawWindow(host.video(), window, screen::Frame::Double, screen::kFormText,
                     "] Menu Parameters [");
  screen::dropShadow(host.video(), screen::shadowOf(window));
  // Its fields and the caller's question.
  screen::attendWithin(console, window);
  screen::drawDivider(host.video(), {layout.divider, kLeft, layout.divider, kRight},
                      screen::Divider::DoubleAcrossDoubleSides, screen::kFormText);
  for (const Field* field : kShownFields) {
    screen::printAt(console, field->row, kLabelColumn, screen::kFormText, field->label);
    screen::printAt(console, field->row, kValueColumn, screen::kFormText, record.*(field->member));
  }
  if (layout.passwordLine) {
    screen::printAt(console, kPassword.row, kLabelColumn, screen::kFormText, kPassword.label);
    screen::printAt(console, kPassword.row, kValueColumn, screen::kFormText,
                    shownStoredPassword(record.password));
  }
}

// Edits one field: offered blank unless its value starts like text; Esc
// in the editor gives back what was offered.
void editOne(platform::Host& host, store::OptionRecord& record, const Field& field) {
  std::string& value = record.*(field.member);
  std::string buffer = fieldHasValue(value) ? store::fitToWidth(value, field.width)
                                            : blanks(field.width);
  editField(host, buffer, kValueColumn, field.row, kEditing, field.kind);
  value = store::fitToWidth(buffer, field.width);
  screen::printAt(host.console(), field.row, kValueColumn, kEditedValue, shownText(value, field.kind));
}

// A flag stays only as an upper- or lower-case Y.
void editFlag(platform::Host& host, store::OptionRecord& record, const Field& field) {
  editOne(host, record, field);
  std::string& flag = record.*(field.member);
  if (platform::asciiUpper(flag[0]) != 'Y') flag = " ";
}

// The drive field until it is accepted or "*"; the result tells which.
DriveCheck editDrive(platform::Host& host, store::OptionRecord& record, bool pageLinksAllowed,
                     bool& cleared) {
  for (;;) {
    editOne(host, record, kDrive);
    cleared = record.driveSpec == "*";
    if (cleared) return {};
    const DriveCheck check = validateDriveSpec(record.driveSpec, pageLinksAllowed);
    if (check.accepted) return check;
  }
}

// An entry password is asked for at launch only when it begins with a
// letter or a digit (the access rule), so the line is taken only blank or
// so: anything else sounds the error tones and the cursor stays in it,
// with the text as it was typed.
bool passwordProtectsOrIsBlank(std::string_view password) {
  const size_t first = password.find_first_not_of(' ');
  if (first == std::string_view::npos) return true;
  const char c = password[0];
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void editPassword(platform::Host& host, store::OptionRecord& record,
                  const screen::ErrorSound& refusal) {
  std::string& value = record.password;
  std::string buffer = fieldHasValue(value) ? store::fitToWidth(value, kPassword.width)
                                            : blanks(kPassword.width);
  for (;;) {
    editField(host, buffer, kValueColumn, kPassword.row, kEditing, kPassword.kind);
    if (passwordProtectsOrIsBlank(buffer)) break;
    screen::errorTones(host, refusal);
  }
  value = store::fitToWidth(buffer, kPassword.width);
  screen::printAt(host.console(), kPassword.row, kValueColumn, kEditedValue,
                  shownText(value, kPassword.kind));
}

void clearEntry(store::OptionRecord& record, const FormLayout& layout) {
  record.programTitle = blanks(store::kTitleWidth);
  record.pathSpec = blanks(store::kPathWidth);
  record.runName = blanks(store::kRunNameWidth);
  record.optionFlag = " ";
  record.pauseFlag = " ";
  if (layout.passwordLine) record.password = blanks(store::kPasswordWidth);
}

// The sub-page of the link's position is made sure of.
void openLinkedPage(platform::Host& host, int linkPosition) {
  openSubPageFile(host, store::pageExtensionFor(linkPosition));
}

void blankLinkFields(store::OptionRecord& record) {
  record.pathSpec = blanks(store::kPathWidth);
  record.runName = blanks(store::kRunNameWidth);
  record.optionFlag = " ";
  record.pauseFlag = " ";
}

void drawClosingLines(platform::Console& console, const FormLayout& layout) {
  const int row = layout.firstClosingRow;
  screen::printAt(console, row, kClosingColumn, screen::kFormText,
                  "Press Q or q to EXIT without saving options.");
  screen::printAt(console, row + 1, kClosingColumn, screen::kFormText,
                  "Press Y or y to continue EDITING options.");
  screen::printAt(console, row + 2, kClosingColumn, screen::kFormText,
                  "Press S or s key to SAVE options.");
}

}  // namespace

bool fieldHasValue(std::string_view text) {
  if (text.empty()) return false;
  const char c = text[0];
  return c == '^' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

DriveCheck validateDriveSpec(std::string_view driveSpec, bool pageLinksAllowed) {
  if (driveSpec.empty()) return {};
  const std::string_view counted = kDriveLetters.substr(0, pageLinksAllowed ? 11 : 10);
  const size_t found = counted.find(platform::asciiUpper(driveSpec[0]));
  if (found == std::string_view::npos) return {};
  return {true, found == 10};
}

void editMenuParameters(platform::Host& host, store::OptionRecord& record, FormPlace place,
                        const FormLayout& layout, const screen::ErrorSound& refusal) {
  // The password is shown and edited in the clear, scrambled again after.
  if (layout.passwordLine) record.password = store::unscrambleText(record.password);
  drawForm(host, record, layout);
  editOne(host, record, kTitle);
  bool cleared = false;
  const DriveCheck drive = editDrive(host, record, place.pageLinksAllowed, cleared);
  if (cleared) {
    clearEntry(record, layout);
  } else {
    if (drive.pageLink) {
      openLinkedPage(host, place.linkPosition);
      blankLinkFields(record);
    } else {
      for (const Field* field : {&kPath, &kRunName}) editOne(host, record, *field);
      for (const Field* field : {&kOption, &kPause}) editFlag(host, record, *field);
    }
    if (layout.passwordLine) {
      editPassword(host, record, refusal);
      // All eight characters, the blank padding too.
      record.password = store::scrambleText(store::fitToWidth(record.password, store::kPasswordWidth));
    }
  }
  drawClosingLines(host.console(), layout);
}

}  // namespace editor
