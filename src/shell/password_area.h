// The secured edition's owner password, kept inside its own executable: a
// 10-byte area right behind a 4-byte tag, scrambled and guarded by a check
// value. Finding and reading it at start-up, writing it under a lock, the
// first-run dialogue and the refusals that end the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "edition/edition.h"
#include "platform/host.h"
#include "shell/menu_state.h"

namespace shell {

// The executable is searched in chunks of this size, overlapping by the tag.
inline constexpr size_t kAreaSearchChunk = 16000;

inline constexpr std::string_view kMarkerMissingMessage =
    "ERROR.  Could not find Marker! Program Terminated!";
inline constexpr std::string_view kAreaAlteredMessage =
    "The Program Data Area is Altered - Program Terminated!";
inline constexpr std::string_view kPermissionDenied = "Permission denied";
// When another program keeps the lock of the rewrite for five seconds.
inline constexpr std::string_view kExecutableLockedMessage =
    "the executable is locked by another program: try again";
inline constexpr std::string_view kAlreadySetMessage =
    "The owner password has been set meanwhile by another run; yours was not stored.";

// What readPasswordArea learns from the executable.
struct PasswordAreaReading {
  std::string ownerPassword;  // empty when none is set or the area is altered
  bool areaAltered = false;
  uint64_t areaPosition = 0;  // from 1: the first area byte in the file
};

// The edition's 14-byte constant (empty in the basic edition), the tag as
// its first four bytes and the area length as the rest.
std::string passwordAreaConstant(const Edition& edition);
std::string passwordAreaTag(const Edition& edition);
size_t passwordAreaLength(const Edition& edition);

// The 16-bit XOR of the text's bytes taken in pairs (first + 256 x second);
// an odd last byte pairs with itself.
uint16_t areaCheckValue(std::string_view text);

// Finds the edition's tag, unscrambles the area behind it and verifies it.
PasswordAreaReading readPasswordArea(platform::Host& host, const Edition& edition,
                                     std::string_view fileName);

// The stored (scrambled) area bytes behind the first tag of the edition in
// the file; sets areaPosition. Ends the program with the marker message
// when the file cannot be opened or holds no tag with a whole area behind
// it.
std::string findPasswordArea(platform::Host& host, const Edition& edition,
                             std::string_view fileName, uint64_t& areaPosition);

// The area read again in a running menu, for the owner check: the bytes at
// the known areaPosition when the tag still stands right before them, else
// the tag searched anew (areaPosition then follows it). Nothing, and the
// program goes on, when the file is gone or unreadable, holds no tag with
// a whole area behind it, or its area has been altered.
std::optional<PasswordAreaReading> rereadPasswordArea(platform::Files& files,
                                                      const Edition& edition,
                                                      std::string_view fileName,
                                                      uint64_t areaPosition);

// Writes the area for pw (the password followed by one NUL byte) at
// areaPosition: the file is replaced by a copy in which only those bytes
// differ. Does nothing when areaPosition does not lie inside the file.
void writePasswordArea(platform::Files& files, std::string_view pw, std::string_view fileName,
                       uint64_t areaPosition);

// Prints the message where the cursor stands and ends the program with
// status 1.
[[noreturn]] void refuseToRun(platform::Host& host, std::string_view message);

// Ends the program with "Permission denied: <its path>" unless the file
// can be replaced by a new copy (see Files::mayReplace).
void refuseUnlessReplaceable(platform::Host& host, std::string_view fileName);

// Under an exclusive lock on the file: finds the area again and, when its
// owner password is still expected (empty: not set), writes password into
// it. False, with nothing written, when another run has changed it
// meanwhile; a missing tag, an altered area or a lock another program
// keeps for five seconds end the program.
bool replacePasswordUnderLock(platform::Host& host, const Edition& edition,
                              std::string_view fileName, std::string_view expected,
                              std::string_view password);

// The first-run dialogue: refuses at once an executable that cannot be
// replaced; asks for the owner password twice (again until the two are
// the same), writes it into the file unless another run has set one
// meanwhile, and ends the program with status 2 after a key.
[[noreturn]] void initialisePassword(platform::Host& host, const Edition& edition,
                                     std::string_view fileName);

// Start-up of the secured edition on a cleared screen: removes what a
// killed rewrite left beside its executable, reads the area of its own
// executable (the edition's own name for it), runs the first-run
// dialogue or refuses to go on when it must (both end the program), else
// sets ownerPassword. Does nothing in the basic edition.
void startSecuredEdition(platform::Host& host, MenuState& state);

}  // namespace shell
