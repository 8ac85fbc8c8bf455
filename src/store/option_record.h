// One menu entry as the page files hold it: 101 bytes of blank-filled
// code page 437 texts without terminators, in this order.
#pragma once

#include <string>
#include <string_view>

namespace store {

inline constexpr size_t kTitleWidth = 26;
inline constexpr size_t kDriveWidth = 1;
inline constexpr size_t kPathWidth = 32;
inline constexpr size_t kRunNameWidth = 32;
inline constexpr size_t kFlagWidth = 1;
inline constexpr size_t kPasswordWidth = 8;
inline constexpr size_t kRecordLength = 101;

// The working copy of a record: after a read each field holds exactly its
// width of bytes as stored; before a write each is fitted to its width.
struct OptionRecord {
  std::string programTitle;
  std::string driveSpec;
  std::string pathSpec;
  std::string runName;
  std::string optionFlag;
  std::string pauseFlag;
  std::string password;

  // The 101 bytes, each field blank-filled or cut to its width.
  std::string toBytes() const;
  // From up to 101 bytes; missing bytes read as zero.
  static OptionRecord fromBytes(std::string_view bytes);
  bool operator==(const OptionRecord&) const = default;
};

// True when the record's drive field is P or p: a link to a sub-page.
bool isPageLink(const OptionRecord& record);
// True for a drive an entry may name: A to J, either case.
bool isEntryDrive(char letter);
// True when the record's drive field names such a drive: a program entry,
// the only kind that is launched.
bool isProgramEntry(const OptionRecord& record);

// A text filled with blanks or cut to width.
std::string fitToWidth(std::string_view text, size_t width);
// The text without its trailing blanks.
std::string trimRight(std::string_view text);

}  // namespace store
