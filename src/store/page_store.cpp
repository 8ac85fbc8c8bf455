// The page operations every command goes through: open a page file (made
// empty when missing), count its records from its length, read the records
// its list shows, read and write a record in place or through a separate
// flushed open, and clear an entry.
#include "store/page_store.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace store {
namespace {

uint64_t recordPosition(int number) {
  return static_cast<uint64_t>(number - 1) * kRecordLength;
}

// Opens a page file for reading and writing, creating it empty only when
// no entry of that name exists: an existing page is never truncated.
platform::OpenFile openOrCreate(platform::Files& files, const std::string& name) {
  if (files.findFirst(name)) return platform::OpenFile::open(files, name);
  return platform::OpenFile::create(files, name);
}

}  // namespace

std::string pageExtensionFor(int number) {
  const long long value = number < 0 ? -static_cast<long long>(number) : number;
  std::string text = std::to_string(value);
  if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  return text;
}

std::string pageFileName(const std::string& extension) { return "\\QUILL\\QUILL." + extension; }

OpenPage openPage(platform::Files& files, const std::string& extension) {
  return {openOrCreate(files, pageFileName(extension)), extension};
}

OpenPage::OpenPage(platform::OpenFile file, std::string extension)
    : file_(std::move(file)), extension_(std::move(extension)) {}

// Rounded to the nearest whole number of records; 101 being odd, a length
// never lies halfway, so (length + 50) / 101 is exact.
int OpenPage::countEntries(bool withNewSlot) const {
  const uint64_t records = (file_.length() + kRecordLength / 2) / kRecordLength;
  const uint64_t count = records + (withNewSlot ? 1 : 0);
  const auto limit = static_cast<uint64_t>(std::numeric_limits<int>::max());
  return static_cast<int>(count < limit ? count : limit);
}

// Meant as it is: the read that comes up short still gives its record
// (the zero bytes of the empty title, in a list) before the reading ends.
std::vector<OptionRecord> OpenPage::loadRecords() const {
  std::vector<OptionRecord> records;
  bool endFlag = false;  // the last read came up short
  for (int number = 1; !endFlag && number <= kMaxEntries; ++number) {
    const std::string bytes = file_.read(recordPosition(number), kRecordLength);
    endFlag = bytes.size() < kRecordLength;
    records.push_back(OptionRecord::fromBytes(bytes));
  }
  return records;
}

OptionRecord OpenPage::readRecord(int number) const {
  if (number < 1) return OptionRecord::fromBytes("");
  return OptionRecord::fromBytes(file_.read(recordPosition(number), kRecordLength));
}

void OpenPage::writeRecord(int number, const OptionRecord& record) const {
  if (number < 1) return;
  file_.write(recordPosition(number), record.toBytes());
  file_.flush();
}

void OpenPage::reserveRecord(int number) const {
  if (number >= 1) file_.reserve(recordPosition(number), kRecordLength);
}

std::vector<std::string> loadTitles(const OpenPage& page) {
  std::vector<std::string> titles;
  for (const OptionRecord& record : page.loadRecords()) titles.push_back(record.programTitle);
  return titles;
}

void saveRecord(platform::Files& files, const PickedEntry& entry, const OptionRecord& record) {
  if (entry.position < 1) return;
  const platform::OpenFile page = openOrCreate(files, pageFileName(entry.pageExtension));
  page.write(recordPosition(entry.position), record.toBytes());
  page.flush();
}

OptionRecord clearedRecord() {
  return OptionRecord{std::string(kTitleWidth, ' '),   "*", std::string(kPathWidth, ' '),
                      std::string(kRunNameWidth, ' '), " ", " ",
                      std::string(kPasswordWidth, ' ')};
}

void clearRecord(OpenPage&& page, int number) {
  const OpenPage cleared = std::move(page);  // closed as this returns
  cleared.writeRecord(number, clearedRecord());
}

}  // namespace store
