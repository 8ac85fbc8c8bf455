// Fuzzes the run-time option line editor with any key sequence. The first
// byte gives the field's width (1 to 78), the second its start column and
// row; the rest are keys (see fuzz_support.h), then Enter. The result must
// fit the field and be what the field shows, the cursor must stay in the
// field, and nothing outside the field and its margins may change.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/scripted/scripted_host.h"
#include "shell/run_options.h"

namespace {

struct Field {
  int row = 1;
  int start = 2;
  int width = 1;
};

// The field from the head of the input; the keys are what is left. The
// field and its one-column margins lie inside the 80 columns.
Field fieldFrom(std::string_view& input) {
  Field field;
  const auto widthByte = static_cast<uint8_t>(input.size() > 0 ? input[0] : 0);
  const auto layout = static_cast<uint8_t>(input.size() > 1 ? input[1] : 0);
  input.remove_prefix(std::min<size_t>(input.size(), 2));
  field.width = 1 + widthByte % (platform::kColumns - 2);
  field.start = 2 + layout % (platform::kColumns - 1 - field.width);
  field.row = 1 + (layout / 4) % platform::kRows;
  return field;
}

// A scripted host that checks, each time the editor reads a key, that the
// cursor stands in the field or just behind it.
class WatchingHost : public platform::ScriptedHost {
 public:
  explicit WatchingHost(const Field& field) : field_(field) {}

  platform::UserInput pendingInput() override {
    const platform::CursorState& cursor = console().cursor();
    fuzz::check(cursor.row == field_.row && cursor.column >= field_.start &&
                    cursor.column <= field_.start + field_.width,
                "the cursor left the field");
    return ScriptedHost::pendingInput();
  }

 private:
  const Field& field_;
};

void fillScreen(platform::ScriptedHost& host) {
  for (int row = 1; row <= platform::kRows; ++row)
    for (int column = 1; column <= platform::kColumns; ++column)
      host.video().setCell(row, column, '.', 0x17);
}

// True when every cell outside the field's row span still shows the fill.
bool restUntouched(const platform::ScriptedHost& host, const Field& field) {
  for (int row = 1; row <= platform::kRows; ++row) {
    const std::string text = host.rowText(row);
    for (int column = 1; column <= platform::kColumns; ++column) {
      const bool inField = row == field.row && column >= field.start - 1 &&
                           column <= field.start + field.width;
      if (!inField && text[static_cast<size_t>(column - 1)] != '.') return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input = fuzz::asText(data, size);
  const Field field = fieldFrom(input);
  WatchingHost host(field);
  fillScreen(host);
  for (const std::string& key : fuzz::keysFromText(input)) host.key(key);
  host.key("\r");
  host.setIdleAllowance(0);
  std::string result;
  try {
    result = shell::editOptionLine(host, field.row, field.start, field.width,
                                   {screen::Colour::LightGrey, screen::Colour::Red},
                                   screen::ErrorSound{{500, 1500}});
  } catch (const platform::ScriptExhausted&) {
    fuzz::fail("the option line waited on after Enter");
  }
  fuzz::check(result.size() <= static_cast<size_t>(field.width), "the options do not fit the field");
  const int right = field.start + field.width - 1;
  std::string onScreen = host.rowText(field.row, field.start, right);
  fuzz::check(onScreen.substr(0, result.size()) == result, "the field does not show the options");
  fuzz::check(onScreen.find_first_not_of(' ', result.size()) == std::string::npos,
              "the field shows more than the options");
  fuzz::check(restUntouched(host, field), "the option line drew outside its field");
  return 0;
}
