// The 101-byte layout of an option record: fields side by side in a fixed
// order, each blank-filled or cut to its width when written, and each read
// back as exactly its width of bytes (zero bytes where the file ran short).
#include "store/option_record.h"

#include <array>

namespace store {
namespace {

constexpr std::array<size_t, 7> kWidths = {kTitleWidth,    kDriveWidth, kPathWidth,   kRunNameWidth,
                                           kFlagWidth,     kFlagWidth,  kPasswordWidth};

static_assert(kTitleWidth + kDriveWidth + kPathWidth + kRunNameWidth + 2 * kFlagWidth +
                  kPasswordWidth == kRecordLength,
              "the fields fill the record exactly");

}  // namespace

bool isPageLink(const OptionRecord& record) {
  return !record.driveSpec.empty() && (record.driveSpec[0] == 'P' || record.driveSpec[0] == 'p');
}

bool isEntryDrive(char letter) {
  return (letter >= 'A' && letter <= 'J') || (letter >= 'a' && letter <= 'j');
}

bool isProgramEntry(const OptionRecord& record) {
  return !record.driveSpec.empty() && isEntryDrive(record.driveSpec[0]);
}

std::string fitToWidth(std::string_view text, size_t width) {
  std::string fitted(text.substr(0, width));
  fitted.resize(width, ' ');
  return fitted;
}

std::string trimRight(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string OptionRecord::toBytes() const {
  const std::array<const std::string*, 7> fields = {&programTitle, &driveSpec, &pathSpec, &runName,
                                                    &optionFlag,   &pauseFlag, &password};
  std::string bytes;
  bytes.reserve(kRecordLength);
  for (size_t i = 0; i < fields.size(); ++i) bytes += fitToWidth(*fields[i], kWidths[i]);
  return bytes;
}

OptionRecord OptionRecord::fromBytes(std::string_view bytes) {
  // A short read leaves the rest of the record as zero bytes, not blanks.
  std::string full(bytes.substr(0, kRecordLength));
  full.resize(kRecordLength, '\0');
  OptionRecord record;
  const std::array<std::string*, 7> fields = {&record.programTitle, &record.driveSpec,
                                              &record.pathSpec,     &record.runName,
                                              &record.optionFlag,   &record.pauseFlag,
                                              &record.password};
  size_t offset = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    *fields[i] = full.substr(offset, kWidths[i]);
    offset += kWidths[i];
  }
  return record;
}

}  // namespace store
