// The page files: \QUILL\QUILL.DAT and the sub-pages \QUILL\QUILL.001 to
// .015, each a plain sequence of 101-byte option records. A page is opened
// as a value its owner holds (OpenPage), which closes it as it goes; every
// command opens the page it needs and lets it go before it opens another,
// so one page is open at a time.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/open_file.h"
#include "store/option_record.h"

namespace store {

inline constexpr int kMaxEntries = 15;
// The extension of the main page, \QUILL\QUILL.DAT.
inline constexpr const char* kMainPageExtension = "DAT";

// "003" for 3: the sub-page extension for a main-page position.
std::string pageExtensionFor(int number);
// "\QUILL\QUILL." + extension.
std::string pageFileName(const std::string& extension);

// An entry picked from the list of a page: the page it lies in and its
// position there, which is its record number (1 to 15).
struct PickedEntry {
  std::string pageExtension;
  int position = 0;
};

class OpenPage;
// Opens \QUILL\QUILL.<extension> for reading and writing by record number,
// creating it empty when missing; an existing page is never emptied.
OpenPage openPage(platform::Files& files, const std::string& extension);

// A page file held open by its owner and closed when the owner lets it go.
// Every read and write names its record: the page keeps no position of
// its own. A page moved from is closed, for nothing but its end.
class OpenPage {
 public:
  const std::string& extension() const { return extension_; }
  // Records of the page from its length, rounded to the nearest whole
  // number; one more withNewSlot.
  int countEntries(bool withNewSlot) const;
  // The records a list of the page shows, record 1 first: at most 15, up
  // to and including the first read that comes up short, its missing
  // bytes zero (past the end: the empty record).
  std::vector<OptionRecord> loadRecords() const;
  // Record number (from 1); bytes past the end read as zero.
  OptionRecord readRecord(int number) const;
  // The record as record number; on the disk when it returns.
  void writeRecord(int number, const OptionRecord& record) const;
  // Makes sure that writing record number cannot fail for want of space
  // ("Disk full" now instead); the page does not change.
  void reserveRecord(int number) const;

 private:
  friend OpenPage openPage(platform::Files& files, const std::string& extension);
  OpenPage(platform::OpenFile file, std::string extension);

  platform::OpenFile file_;
  std::string extension_;
};

// The titles of the records a list of the page shows (loadRecords), for
// the item table.
std::vector<std::string> loadTitles(const OpenPage& page);

// The record as the picked entry's record of its page, through an open of
// its own (a page held open stays open); on the disk when it returns.
void saveRecord(platform::Files& files, const PickedEntry& entry, const OptionRecord& record);
// What Delete leaves in a slot: blanks, and the drive "*".
OptionRecord clearedRecord();
// Writes a cleared entry as record number of the page, and closes the page.
void clearRecord(OpenPage&& page, int number);

}  // namespace store
