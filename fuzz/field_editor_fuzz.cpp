// Fuzzes the field editor with any key sequence. The first byte gives the
// field's length (1 to 64), the second its column, row and kind, the next
// bytes its text; the rest are keys (see fuzz_support.h), then Enter. The
// text must keep its length and the cursor stay in the field throughout,
// the screen must show what the caller gets back and nothing outside the
// field, and Esc must give back the entry.
#include <cstdint>
#include <string>

#include "editor/field_editor.h"
#include "fuzz_support.h"
#include "platform/scripted/scripted_host.h"

namespace {

struct Field {
  std::string text;
  int column = 1;
  int row = 1;
  editor::FieldKind kind = editor::FieldKind::Plain;
};

// A scripted host that checks the text and the cursor each time the editor
// reads a key, and remembers the last key it handed out.
class WatchingHost : public platform::ScriptedHost {
 public:
  WatchingHost(const Field& field, size_t length) : field_(field), length_(length) {}

  platform::UserInput pendingInput() override {
    fuzz::check(field_.text.size() == length_, "the field text changed its length");
    const platform::CursorState& cursor = console().cursor();
    const int last = field_.column + static_cast<int>(length_);  // just behind the text
    fuzz::check(cursor.row == field_.row && cursor.column >= field_.column &&
                    cursor.column <= last,
                "the cursor left the field");
    platform::UserInput input = ScriptedHost::pendingInput();
    if (!input.none()) lastKey = input.key;
    return input;
  }

  std::string lastKey;

 private:
  const Field& field_;
  size_t length_;
};

// The field from the head of the input; the keys are what is left.
Field fieldFrom(std::string_view& input) {
  Field field;
  const size_t length = input.empty() ? 1 : 1 + static_cast<uint8_t>(input[0]) % 64;
  const auto layout = static_cast<uint8_t>(input.size() > 1 ? input[1] : 0);
  input.remove_prefix(std::min<size_t>(input.size(), 2));
  field.text = std::string(input.substr(0, length));
  field.text.resize(length, ' ');
  input.remove_prefix(std::min(input.size(), length));
  field.column = 1 + layout % static_cast<int>(platform::kColumns + 1 - length);
  field.row = 1 + (layout / 4) % platform::kRows;
  field.kind = (layout & 0x40) != 0 ? editor::FieldKind::Masked : editor::FieldKind::Plain;
  return field;
}

// What the field shows: the text, or stars up to its last non-blank.
std::string shown(const std::string& text, editor::FieldKind kind) {
  if (kind == editor::FieldKind::Plain) return text;
  const size_t last = text.find_last_not_of(' ');
  std::string stars(text.size(), ' ');
  if (last != std::string::npos) stars.replace(0, last + 1, last + 1, '*');
  return stars;
}

void fillScreen(platform::ScriptedHost& host) {
  for (int row = 1; row <= platform::kRows; ++row)
    for (int column = 1; column <= platform::kColumns; ++column)
      host.video().setCell(row, column, '.', 0x17);
}

// True when every cell outside the field still shows the fill.
bool restUntouched(const platform::ScriptedHost& host, const Field& field) {
  const int right = field.column + static_cast<int>(field.text.size()) - 1;
  for (int row = 1; row <= platform::kRows; ++row) {
    const std::string text = host.rowText(row);
    for (int column = 1; column <= platform::kColumns; ++column) {
      const bool inField = row == field.row && column >= field.column && column <= right;
      if (!inField && text[static_cast<size_t>(column - 1)] != '.') return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::asText(data, size);
  Field field = fieldFrom(input);
  const std::string entry = field.text;
  WatchingHost host(field, entry.size());
  fillScreen(host);
  for (const std::string& key : fuzz::keysFromText(input)) host.key(key);
  host.key("\r");
  host.setIdleAllowance(0);
  try {
    editor::editField(host, field.text, field.column, field.row,
                      {screen::Colour::LightGrey, screen::Colour::Black}, field.kind);
  } catch (const platform::ScriptExhausted&) {
    fuzz::fail("the field editor waited on after Enter");
  }
  fuzz::check(field.text.size() == entry.size(), "the field text changed its length");
  if (host.lastKey == "\x1b") fuzz::check(field.text == entry, "Esc did not give back the entry");
  const int right = field.column + static_cast<int>(entry.size()) - 1;
  fuzz::check(host.rowText(field.row, field.column, right) == shown(field.text, field.kind),
              "the field on the screen differs from the text given back");
  fuzz::check(restUntouched(host, field), "the field editor drew outside its field");
  return 0;
}
