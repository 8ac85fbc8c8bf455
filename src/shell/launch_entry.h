// Launching a chosen entry: the launch batch \QUILL\QUILL.BAT changes to the
// entry's drive and directory, runs it with any run-time options, optionally
// pauses, comes back to \QUILL and starts the menu again. The menu program
// itself ends once the file is written; the start command runs the batch.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"
#include "screen/text_output.h"
#include "store/option_record.h"
#include "store/page_store.h"

namespace shell {

// The title with its first hot-key marker "^" taken out; later markers stay.
std::string withoutFirstMarker(std::string_view title);

// The launch batch for a record as read from its page: every line ends in
// CR LF; PAUSE only for a pause flag of "Y" or "y". currentDrive is the
// drive the menu runs on, written as the drive to come back to.
std::string launchBatchText(const store::OptionRecord& record, std::string_view runOptions,
                            char currentDrive);

// Why a launch came back having written nothing.
enum class NotLaunched {
  Cleared,             // a cleared entry (drive "*")
  NoEntryDrive,        // a drive an entry may not name: not A to J
  LaunchingElsewhere,  // another menu kept the launch lock
};

// Reads record currentRecordNumber of the open page, asks for run-time
// options when its option flag is set (refused keys sound the error
// sound), takes the launch lock, writes the launch batch and ends the
// program (platform::Launched). Returns only having written nothing; a
// record whose drive is neither A to J nor "*" comes back before any
// window is shown.
NotLaunched launchEntry(platform::Host& host, const store::OpenPage& page, int currentRecordNumber,
                        const screen::ErrorSound& errorSound);

}  // namespace shell
