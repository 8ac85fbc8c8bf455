// The page operations every command goes through: open a page file (made
// empty when missing), count its records from its length, load its titles
// for the lists, read a record into the working copy, write it back
// in place or through a separate flushed open, and clear an entry.
#include "store/page_store.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/open_file.h"

namespace store {
namespace {

uint64_t recordPosition(int number) {
  return static_cast<uint64_t>(number - 1) * kRecordLength;
}

// Opens a page file for reading and writing, creating it empty only when
// no entry of that name exists: an existing page is never truncated.
platform::FileHandle openOrCreate(platform::Files& files, const std::string& name) {
  if (files.findFirst(name)) return files.open(name);
  return files.create(name);
}

}  // namespace

std::string pageExtensionFor(int number) {
  const long long value = number < 0 ? -static_cast<long long>(number) : number;
  std::string text = std::to_string(value);
  if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  return text;
}

std::string pageFileName(const std::string& extension) { return "\\QUILL\\QUILL." + extension; }

void openPage(platform::Files& files, PageState& page) {
  closePage(files, page);  // one page open at a time
  page.openPage = openOrCreate(files, pageFileName(page.pageExtension));
  page.endFlag = false;
}

void closePage(platform::Files& files, PageState& page) {
  if (page.openPage == 0) return;
  const platform::FileHandle handle = page.openPage;
  page.openPage = 0;
  files.close(handle);
}

// Rounded to the nearest whole number of records; 101 being odd, a length
// never lies halfway, so (length + 50) / 101 is exact.
int countEntries(platform::Files& files, PageState& page, bool withNewSlot) {
  const uint64_t records = (files.length(page.openPage) + kRecordLength / 2) / kRecordLength;
  const uint64_t count = records + (withNewSlot ? 1 : 0);
  const auto limit = static_cast<uint64_t>(std::numeric_limits<int>::max());
  return static_cast<int>(count < limit ? count : limit);
}

// Meant as it is: the read that comes up short still fills its slot (with
// the zero bytes of the empty title) before the loop ends.
std::vector<std::string> loadTitles(platform::Files& files, PageState& page) {
  std::vector<std::string> titles;
  if (page.currentRecordNumber < 0) page.currentRecordNumber = 0;
  while (!page.endFlag) {
    ++page.currentRecordNumber;
    if (page.currentRecordNumber > kMaxEntries) break;
    readRecord(files, page, page.currentRecordNumber);
    titles.push_back(page.working.programTitle);
  }
  return titles;
}

void readRecord(platform::Files& files, PageState& page, int number) {
  if (number < 1) return;
  const std::string bytes = files.read(page.openPage, recordPosition(number), kRecordLength);
  page.endFlag = bytes.size() < kRecordLength;
  page.working = OptionRecord::fromBytes(bytes);
}

void writeRecord(platform::Files& files, PageState& page) {
  if (page.currentRecordNumber < 1) return;
  files.write(page.openPage, recordPosition(page.currentRecordNumber), page.working.toBytes());
  files.flush(page.openPage);
}

void saveRecord(platform::Files& files, PageState& page) {
  saveRecordAt(files, page.pageExtension, page.currentRecordNumber, page.working);
}

void saveRecordAt(platform::Files& files, const std::string& extension, int number,
                  const OptionRecord& record) {
  if (number < 1) return;
  const std::string name = pageFileName(extension);
  const platform::OpenFile page = files.findFirst(name) ? platform::OpenFile::open(files, name)
                                                        : platform::OpenFile::create(files, name);
  page.write(recordPosition(number), record.toBytes());
  page.flush();
}

void reserveRecord(platform::Files& files, const PageState& page, int number) {
  if (number >= 1) files.reserve(page.openPage, recordPosition(number), kRecordLength);
}

void clearRecord(platform::Files& files, PageState& page) {
  page.working = OptionRecord{std::string(kTitleWidth, ' '), "*",
                              std::string(kPathWidth, ' '),  std::string(kRunNameWidth, ' '),
                              " ",                           " ",
                              std::string(kPasswordWidth, ' ')};
  writeRecord(files, page);
  closePage(files, page);
}

}  // namespace store
