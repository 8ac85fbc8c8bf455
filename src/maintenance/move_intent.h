// What a Move is about to do, kept on disk beside the pages from its first
// rename (or first record write) until its last step is done: which page,
// which two positions, which sub-page files travel, and the two records to
// write. A run killed or refused part-way leaves it behind, and the next
// start finishes the exchange from it or undoes the park. Every step can be
// taken again without harm, so finishing may itself be interrupted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "store/option_record.h"
#include "store/page_store.h"

namespace maintenance {

inline constexpr const char* kIntentName = "\\QUILL\\QUILL.JNL";
// Where the first pick's sub-page file waits for the second pick.
inline constexpr const char* kParkingName = "\\QUILL\\QUILL.TMP";

struct MoveIntent {
  // The page whose entries are exchanged.
  std::string pageExtension = store::kMainPageExtension;
  int first = 0;                      // the first pick, 1 to 15
  int second = 0;                     // the second pick; 0 while only the first is made
  bool parked = false;                // the first pick's sub-page file goes to the parking name
  bool carried = false;               // the second pick's sub-page file takes the first's number
  std::string atFirst;                // the 101 bytes that go to record first
  std::string atSecond;               // and to record second
  bool operator==(const MoveIntent&) const = default;
};

// The intent as the text its file holds, and back; nullopt for a text that
// is not a whole, well-formed intent.
std::string intentText(const MoveIntent& intent);
std::optional<MoveIntent> parseIntent(std::string_view text);

// Writes the intent file as a whole; on the disk when it returns.
void recordIntent(platform::Files& files, const MoveIntent& intent);
// The intent file's contents; nullopt when it does not parse. The file
// must exist.
std::optional<MoveIntent> readIntent(platform::Files& files);
// Removes the intent file: the Move it described is complete or undone.
void clearIntent(platform::Files& files);

// The first pick's park, taken after its intent is recorded.
void parkFirst(platform::Files& files, const MoveIntent& intent);
// Undoes a first pick: the parked file gets its own number back; then the
// intent goes.
void giveParkedBack(platform::Files& files, const MoveIntent& intent);
// Carries out an intent with both picks: the sub-page files take their new
// numbers, the two records are written and flushed, and the intent goes.
void completeExchange(platform::Files& files, const MoveIntent& intent);

// At a start or before a command that changes the pages (the caller holds
// the change lock): a Move left unfinished is completed, or undone when it
// had only its first pick. An intent file that cannot be read is removed.
void finishInterruptedMove(platform::Files& files);

}  // namespace maintenance
