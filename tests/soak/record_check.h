// What the menu's dialogue can leave in the files of \QUILL, for the soak:
// page files made only of whole records, at most 15, each record one the
// form or the delete command could have written, and a batch file that is
// the exit batch or a launch batch.
#pragma once

#include <string>
#include <string_view>

#include "store/option_record.h"

namespace soak {

inline bool typedText(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 254) return false;
  }
  return true;
}

inline bool blankText(std::string_view text) { return text.find_first_not_of(' ') == text.npos; }

inline bool flagText(std::string_view flag) { return flag == " " || flag == "Y" || flag == "y"; }

// A record the dialogue writes (basic edition, from an empty \QUILL):
//   - a program entry: drive A to J in either case; title, path and run
//     name bytes 32 to 254 (what the field editor types, or blanks); each
//     flag "Y", "y" or a blank;
//   - a page link: drive P or p, on the main page only (the form refuses P
//     in a sub-page, and a Move carries sub-page files whole); any title;
//     path and run name blank, flags blank;
//   - a cleared entry: drive "*", everything else blank;
//   - in every kind the password as the basic edition leaves it: eight
//     zero bytes (a new entry, never shown by the form) or eight blanks (an
//     entry cleared by Delete, kept when edited again).
// The empty record (all zeros) is never written: an entry is saved only
// after the form accepted its drive field. The soak starts from an empty
// \QUILL, so every page file is the menu's own, never one of another length.
//
// Why the 101 bytes could not have been written by the dialogue; empty
// when they could. mainPage: the record lies in \QUILL\QUILL.DAT.
inline std::string recordFault(std::string_view bytes, bool mainPage) {
  const store::OptionRecord r = store::OptionRecord::fromBytes(bytes);
  if (r.password != std::string(8, '\0') && r.password != std::string(8, ' '))
    return "a password the basic edition never writes";
  const char drive = r.driveSpec[0];
  const bool letter = (drive >= 'A' && drive <= 'J') || (drive >= 'a' && drive <= 'j');
  const bool link = drive == 'P' || drive == 'p';
  const bool flagsBlank = r.optionFlag == " " && r.pauseFlag == " ";
  if (letter) {
    if (!typedText(r.programTitle) || !typedText(r.pathSpec) || !typedText(r.runName))
      return "a program entry with an untypable byte";
    if (!flagText(r.optionFlag) || !flagText(r.pauseFlag)) return "a flag other than Y, y or blank";
    return "";
  }
  if (link) {
    if (!mainPage) return "a page link in a sub-page";
    if (!typedText(r.programTitle)) return "a page link with an untypable title byte";
    if (!blankText(r.pathSpec) || !blankText(r.runName) || !flagsBlank)
      return "a page link with a path, run name or flag";
    return "";
  }
  if (drive == '*') {
    if (!blankText(r.programTitle) || !blankText(r.pathSpec) || !blankText(r.runName) ||
        !flagsBlank)
      return "a cleared entry that is not blank";
    return "";
  }
  return drive == '\0' ? "the empty record" : "a drive field the form refuses";
}

// Why a page file's bytes could not be the dialogue's; empty when they
// could. Every record is checked; the first fault is reported with its
// record number.
inline std::string pageFault(std::string_view bytes, bool mainPage) {
  if (bytes.size() % store::kRecordLength != 0)
    return "length " + std::to_string(bytes.size()) + " is no multiple of 101";
  if (bytes.size() > 15 * store::kRecordLength) return "more than 15 records";
  for (size_t at = 0; at < bytes.size(); at += store::kRecordLength) {
    const std::string fault = recordFault(bytes.substr(at, store::kRecordLength), mainPage);
    if (!fault.empty())
      return "record " + std::to_string(at / store::kRecordLength + 1) + ": " + fault;
  }
  return "";
}

inline constexpr std::string_view kExitBatch = "ECHO OFF\r\nCD\\\r\n";
inline constexpr std::string_view kLaunchBatchStart = "ECHO OFF\r\nCLS\r\nECHO Loading ......... ";

// A batch file the menu writes: the exit batch, or a launch batch that
// starts the cycle again at its end.
inline bool batchFromMenu(std::string_view bytes) {
  if (bytes == kExitBatch) return true;
  constexpr std::string_view kEnd = "CD\\QUILL\r\nQLR\r\n";
  return bytes.substr(0, kLaunchBatchStart.size()) == kLaunchBatchStart &&
         bytes.size() >= kEnd.size() && bytes.substr(bytes.size() - kEnd.size()) == kEnd;
}

}  // namespace soak
