// The password area in the secured executable. The file is searched in
// chunks, never read whole, except for a write (the first run, a change of
// the password): a running executable cannot be written in place on this
// host, so the write replaces the file by a complete copy with the ten
// area bytes changed, under a lock that keeps two runs from crossing.
#include "shell/password_area.h"

#include <algorithm>
#include <optional>

#include "platform/file_failure.h"
#include "platform/open_file.h"
#include "platform/program_end.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "shell/password_lines.h"
#include "store/scramble.h"

namespace shell {
namespace {

constexpr size_t kTagLength = 4;
constexpr size_t kPasswordBytes = 8;        // bytes 1 to 8: the password, its NUL, padding
constexpr std::string_view kAnswerPrompt = "Please enter your password: ";

uint16_t storedCheckValue(const std::string& area) {
  const auto low = static_cast<unsigned char>(area[kPasswordBytes]);
  const auto high = static_cast<unsigned char>(area[kPasswordBytes + 1]);
  return static_cast<uint16_t>(low | high << 8);
}

// What the stored area bytes say, once unscrambled.
PasswordAreaReading decodeArea(const std::string& stored, uint64_t areaPosition) {
  PasswordAreaReading reading;
  reading.areaPosition = areaPosition;
  const std::string area = store::unscrambleText(stored);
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

// The stored area bytes behind the first tag in the open file, searched
// chunk by chunk; sets areaPosition. Nothing when there is no tag with a
// whole area behind it.
std::optional<std::string> searchArea(const platform::OpenFile& file, const Edition& edition,
                                      uint64_t& areaPosition) {
  const std::string tag = passwordAreaTag(edition);
  const size_t areaLength = passwordAreaLength(edition);
  const uint64_t size = file.length();
  for (uint64_t pos = 1; !tag.empty() && pos <= size;) {
    const auto count = static_cast<size_t>(std::min<uint64_t>(kAreaSearchChunk, size - pos + 1));
    const std::string chunk = file.read(pos - 1, count);
    const size_t found = chunk.find(tag);
    if (found != std::string::npos) {
      areaPosition = pos + found + tag.size();
      std::string area = file.read(areaPosition - 1, areaLength);
      if (area.size() < areaLength) return std::nullopt;  // the file ends inside the area
      return area;
    }
    if (chunk.size() <= tag.size() || pos - 1 + chunk.size() >= size) break;
    pos += chunk.size() - tag.size();  // the next chunk repeats the tag's length
  }
  return std::nullopt;
}

// The stored area bytes at areaPosition when the tag stands right before
// them; nothing otherwise.
std::optional<std::string> areaAt(const platform::OpenFile& file, const Edition& edition,
                                  uint64_t areaPosition) {
  const std::string tag = passwordAreaTag(edition);
  const size_t length = tag.size() + passwordAreaLength(edition);
  if (tag.empty() || areaPosition <= tag.size()) return std::nullopt;
  const std::string bytes = file.read(areaPosition - 1 - tag.size(), length);
  if (bytes.size() != length || !bytes.starts_with(tag)) return std::nullopt;
  return bytes.substr(tag.size());
}

// A missing or unreadable file has no marker.
platform::OpenFile openToSearch(platform::Host& host, std::string_view fileName) {
  try {
    return platform::OpenFile::openRead(host.files(), fileName);
  } catch (const platform::FileFailure&) {
    refuseToRun(host, kMarkerMissingMessage);
  }
}

std::string wholeFile(platform::Files& files, std::string_view fileName) {
  const platform::OpenFile file = platform::OpenFile::openRead(files, fileName);
  return file.read(0, static_cast<size_t>(file.length()));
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
  uint64_t areaPosition = 0;
  const std::string stored = findPasswordArea(host, edition, fileName, areaPosition);
  return decodeArea(stored, areaPosition);
}

// The file is opened for reading only: the running executable cannot be
// opened for writing, and the write goes through a new copy anyway.
std::string findPasswordArea(platform::Host& host, const Edition& edition,
                             std::string_view fileName, uint64_t& areaPosition) {
  std::optional<std::string> area = searchArea(openToSearch(host, fileName), edition, areaPosition);
  if (!area) refuseToRun(host, kMarkerMissingMessage);
  return *area;
}

// A password changed by another run since the start (--change-password
// replaces the whole file) holds at once. A rebuilt executable may keep
// its area elsewhere: where the tag no longer stands before the old
// position, the file is searched as at the start.
std::optional<PasswordAreaReading> rereadPasswordArea(platform::Files& files,
                                                      const Edition& edition,
                                                      std::string_view fileName,
                                                      uint64_t areaPosition) {
  std::optional<std::string> stored;
  try {
    const platform::OpenFile file = platform::OpenFile::openRead(files, fileName);
    stored = areaAt(file, edition, areaPosition);
    if (!stored) stored = searchArea(file, edition, areaPosition);
  } catch (const platform::FileFailure&) {
    stored.reset();
  }
  if (!stored) return std::nullopt;
  PasswordAreaReading reading = decodeArea(*stored, areaPosition);
  if (reading.areaAltered) return std::nullopt;
  return reading;
}

void writePasswordArea(platform::Files& files, std::string_view pw, std::string_view fileName,
                       uint64_t areaPosition) {
  const uint16_t check = areaCheckValue(pw);
  std::string area(pw.substr(0, std::min(pw.size(), kPasswordBytes)));
  area.resize(kPasswordBytes, '\0');
  area += static_cast<char>(check & 0xFF);
  area += static_cast<char>(check >> 8);

  std::string bytes = wholeFile(files, fileName);
  if (areaPosition < 1 || areaPosition - 1 + area.size() > bytes.size()) return;
  bytes.replace(static_cast<size_t>(areaPosition - 1), area.size(), store::scrambleText(area));
  files.replaceWhole(fileName, bytes);
}

void refuseToRun(platform::Host& host, std::string_view message) {
  host.console().print(message);
  throw platform::Refused(std::string(message));
}

void refuseUnlessReplaceable(platform::Host& host, std::string_view fileName) {
  platform::Files& files = host.files();
  if (!files.mayReplace(fileName))
    refuseToRun(host, std::string(kPermissionDenied) + ": " + files.hostPath(fileName));
}

namespace {

// What the area held under the executable's lock, and whether the new
// password went in.
struct UnderLock {
  std::optional<std::string> stored;  // none: no tag with a whole area behind it
  PasswordAreaReading reading;
  bool written = false;
};

// The lock is given up as this returns, before the program goes on.
UnderLock writeUnderLock(platform::Host& host, const Edition& edition, std::string_view fileName,
                         std::string_view expected, std::string_view password) {
  platform::Files& files = host.files();
  const platform::OpenFile locked = platform::OpenFile::openLocked(files, fileName);
  if (!locked.isOpen()) refuseToRun(host, kExecutableLockedMessage);
  UnderLock found;
  uint64_t areaPosition = 0;
  found.stored = searchArea(locked, edition, areaPosition);
  found.reading = decodeArea(found.stored.value_or(""), areaPosition);
  found.written =
      found.stored && !found.reading.areaAltered && found.reading.ownerPassword == expected;
  if (found.written) writePasswordArea(files, std::string(password) + '\0', fileName, areaPosition);
  return found;
}

}  // namespace

// Another run of the same executable may have written the area since this
// run read it: the area is read again under the lock, and written only
// when it still holds what this run found. The lock is given up before the
// program goes on (a failed write ends the program, and the lock with it).
bool replacePasswordUnderLock(platform::Host& host, const Edition& edition,
                              std::string_view fileName, std::string_view expected,
                              std::string_view password) {
  const UnderLock found = writeUnderLock(host, edition, fileName, expected, password);
  if (!found.stored) refuseToRun(host, kMarkerMissingMessage);
  if (found.reading.areaAltered) refuseToRun(host, kAreaAlteredMessage);
  return found.written;
}

void initialisePassword(platform::Host& host, const Edition& edition, std::string_view fileName) {
  refuseUnlessReplaceable(host, fileName);
  platform::Console& console = host.console();
  screen::setColours(console, screen::kPlainText);
  console.printLine("This Menu Must Be Initialized With a Password.");
  console.printLine("");
  std::optional<std::string> password;
  while (!(password = askNewPassword(host, edition.errorSound, kAnswerPrompt))) console.printLine("");
  if (!replacePasswordUnderLock(host, edition, fileName, "", *password))
    refuseToRun(host, kAlreadySetMessage);

  console.printLine("");
  console.printLine("You Now Have Access Privilages.");
  console.printLine("");
  console.printLine("At the DOS Prompt type QLR in upper or lower case!");
  console.printLine("");
  console.print("Initialization will terminate at next key press!");
  console.showCursor(false);
  host.nextInput();  // a click counts as the key
  // The screen keeps the system's text; the lines left on the terminal
  // also name the start command of this edition on this host, as qlr alone
  // starts the basic one.
  throw platform::FirstRunDone(
      "You Now Have Access Privilages.\nAt the DOS Prompt type QLR in upper "
      "or lower case! (here: qlrpw, or qlr --secured)");
}

void startSecuredEdition(platform::Host& host, MenuState& state) {
  const Edition& edition = state.edition;
  if (!edition.secured) return;
  // A rewrite of the executable killed before its rename left its copy
  // beside it: removed here, as the menu's own are in \QUILL.
  host.files().removeLeftovers(edition.ownExecutable);
  const PasswordAreaReading reading = readPasswordArea(host, edition, edition.ownExecutable);
  if (reading.areaAltered) refuseToRun(host, kAreaAlteredMessage);
  if (reading.ownerPassword.empty()) initialisePassword(host, edition, edition.ownExecutable);
  state.ownerPassword = reading.ownerPassword;
  state.ownerAreaPosition = reading.areaPosition;
}

}  // namespace shell
