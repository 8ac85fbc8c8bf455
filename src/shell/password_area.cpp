// The password area in the secured executable. The file is searched in
// chunks, never read whole, except for the one write at the first run: a
// running executable cannot be written in place on this host, so the write
// replaces the file by a complete copy with the ten area bytes changed.
#include "shell/password_area.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/program_end.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "shell/password_prompt.h"
#include "store/option_record.h"
#include "store/scramble.h"

namespace shell {
namespace {

constexpr size_t kTagLength = 4;
constexpr size_t kPasswordBytes = 8;        // bytes 1 to 8: the password, its NUL, padding
constexpr size_t kLongestPassword = 7;
constexpr size_t kLongestAnswer = 51;       // what fits on the row behind the prompt
constexpr std::string_view kAnswerPrompt = "Please enter your password: ";

// Prints the refusal where the cursor stands and ends the program.
[[noreturn]] void refuse(platform::Host& host, std::string_view message) {
  host.console().print(message);
  throw platform::ProgramEnd{1, std::string(message)};
}

uint16_t storedCheckValue(const std::string& area) {
  const auto low = static_cast<unsigned char>(area[kPasswordBytes]);
  const auto high = static_cast<unsigned char>(area[kPasswordBytes + 1]);
  return static_cast<uint16_t>(low | high << 8);
}

// Only printable ASCII goes into the owner password: codes of 128 and up
// could give area bytes that do not survive the scramble, which would lock
// the owner out at the next start. Commas and quotation marks are ordinary
// characters of the password.
bool takenIntoAnswer(const std::string& key) {
  return key.size() == 1 && key[0] >= ' ' && key[0] <= '~';
}

void eraseLastCharacter(platform::Console& console, std::string& line) {
  line.pop_back();
  const int row = console.cursor().row;
  const int column = console.cursor().column - 1;
  console.moveCursor(row, column);
  console.print(" ");
  console.moveCursor(row, column);
}

// One line typed at the cursor, echoed as stars so the new password is
// never shown in the clear; Enter ends it, Backspace takes back the last
// character, any other key that is not taken sounds the error tones.
std::string readAnswerLine(platform::Host& host, const screen::ErrorSound& errorSound) {
  platform::Console& console = host.console();
  std::string line;
  for (;;) {
    const std::string key = host.nextKey();
    if (platform::isKey(key, platform::kEnterKey)) return line;
    if (platform::isKey(key, platform::kBackspaceKey) && !line.empty()) {
      eraseLastCharacter(console, line);
    } else if (takenIntoAnswer(key) && line.size() < kLongestAnswer) {
      console.print("*");
      line += key;
    } else {
      screen::errorTones(host, errorSound);
    }
  }
}

std::string withoutSurroundingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : store::trimRight(text.substr(first));
}

// Asks until the answer holds more than blanks; the prompt comes again on
// the next line.
std::string askOwnerPassword(platform::Host& host, const screen::ErrorSound& errorSound) {
  platform::Console& console = host.console();
  std::string answer;
  while (answer.empty()) {
    console.print(kAnswerPrompt);
    console.showCursor(true);
    answer = withoutSurroundingBlanks(readAnswerLine(host, errorSound));
    console.printLine("");
  }
  return answer;
}

}  // namespace

std::string passwordAreaConstant(const Edition& edition) {
  std::string constant;
  for (size_t i = 0; i < edition.passwordAreaConstantSize; ++i)
    constant += edition.passwordAreaConstant[i];
  return constant;
}

std::string passwordAreaTag(const Edition& edition) {
  return passwordAreaConstant(edition).substr(0, kTagLength);
}

size_t passwordAreaLength(const Edition& edition) {
  const size_t size = edition.passwordAreaConstantSize;
  return size > kTagLength ? size - kTagLength : 0;
}

uint16_t areaCheckValue(std::string_view text) {
  unsigned value = 0;
  for (size_t i = 0; i < text.size(); i += 2) {
    const auto first = static_cast<unsigned char>(text[i]);
    const auto second = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : first;
    value ^= first | second << 8u;
  }
  return static_cast<uint16_t>(value);
}

PasswordAreaReading readPasswordArea(platform::Host& host, const Edition& edition,
                                     std::string_view fileName) {
  PasswordAreaReading reading;
  const std::string area =
      store::unscrambleText(findPasswordArea(host, edition, fileName, reading.areaPosition));
  const size_t end = area.find('\0');
  if (end == std::string::npos) return reading;  // as built: never initialised
  // A NUL only among the check bytes cannot come from a password of at
  // most 7 characters: that area has been altered as well.
  if (end < kPasswordBytes && area.size() >= kPasswordBytes + 2 &&
      areaCheckValue(std::string_view(area).substr(0, end + 1)) == storedCheckValue(area)) {
    reading.ownerPassword = area.substr(0, end);
  } else {
    reading.areaAltered = true;
  }
  return reading;
}

// The file is opened for reading only: the running executable cannot be
// opened for writing, and the write goes through a new copy anyway.
std::string findPasswordArea(platform::Host& host, const Edition& edition,
                             std::string_view fileName, uint64_t& areaPosition) {
  const std::string tag = passwordAreaTag(edition);
  const size_t areaLength = passwordAreaLength(edition);
  platform::Files& files = host.files();
  platform::FileHandle handle = 0;
  try {
    handle = files.openRead(fileName);
  } catch (const platform::ProgramEnd&) {
    refuse(host, kMarkerMissingMessage);  // a missing or unreadable file has no marker
  }
  const uint64_t size = files.length(handle);
  for (uint64_t pos = 1; !tag.empty() && pos <= size;) {
    const auto count = static_cast<size_t>(std::min<uint64_t>(kAreaSearchChunk, size - pos + 1));
    const std::string chunk = files.read(handle, pos - 1, count);
    const size_t found = chunk.find(tag);
    if (found != std::string::npos) {
      areaPosition = pos + found + tag.size();
      std::string area = files.read(handle, areaPosition - 1, areaLength);
      files.close(handle);
      if (area.size() < areaLength) break;  // the file ends inside the area
      return area;
    }
    if (chunk.size() <= tag.size() || pos - 1 + chunk.size() >= size) break;
    pos += chunk.size() - tag.size();  // the next chunk repeats the tag's length
  }
  files.close(handle);
  refuse(host, kMarkerMissingMessage);
}

void writePasswordArea(platform::Files& files, std::string_view pw, std::string_view fileName,
                       uint64_t areaPosition) {
  const uint16_t check = areaCheckValue(pw);
  std::string area(pw.substr(0, std::min(pw.size(), kPasswordBytes)));
  area.resize(kPasswordBytes, '\0');
  area += static_cast<char>(check & 0xFF);
  area += static_cast<char>(check >> 8);

  const platform::FileHandle handle = files.openRead(fileName);
  std::string bytes = files.read(handle, 0, static_cast<size_t>(files.length(handle)));
  files.close(handle);
  if (areaPosition < 1 || areaPosition - 1 + area.size() > bytes.size()) return;
  bytes.replace(static_cast<size_t>(areaPosition - 1), area.size(), store::scrambleText(area));
  files.replaceWhole(fileName, bytes);
}

void initialisePassword(platform::Host& host, const screen::ErrorSound& errorSound,
                        std::string_view fileName, uint64_t areaPosition) {
  platform::Console& console = host.console();
  screen::setColours(console, screen::kPlainText);
  console.printLine("This Menu Must Be Initialized With a Password.");
  console.printLine("");
  const std::string answer = askOwnerPassword(host, errorSound);
  const std::string pw = store::trimRight(answer.substr(0, kLongestPassword)) + '\0';
  writePasswordArea(host.files(), pw, fileName, areaPosition);

  console.printLine("");
  console.printLine("You Now Have Access Privilages.");
  console.printLine("");
  console.printLine("At the DOS Prompt type QLR in upper or lower case!");
  console.printLine("");
  console.print("Initialization will terminate at next key press!");
  console.showCursor(false);
  host.nextKey(platform::AnyClickMouse{" "});  // a click counts as the key
  throw platform::ProgramEnd{
      2, "You Now Have Access Privilages.\nAt the DOS Prompt type QLR in upper or lower case!"};
}

void startSecuredEdition(platform::Host& host, MenuState& state) {
  const Edition& edition = state.edition;
  if (!edition.secured) return;
  const PasswordAreaReading reading = readPasswordArea(host, edition, edition.ownExecutable);
  if (reading.areaAltered) refuse(host, kAreaAlteredMessage);
  if (reading.ownerPassword.empty())
    initialisePassword(host, edition.errorSound, edition.ownExecutable, reading.areaPosition);
  state.ownerPassword = reading.ownerPassword;
}

}  // namespace shell
