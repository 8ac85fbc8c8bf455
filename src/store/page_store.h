// The page files: \QUILL\QUILL.DAT and the sub-pages \QUILL\QUILL.001 to
// .015, each a plain sequence of 101-byte option records. One page is open
// at a time; every command opens the page it needs and closes it again.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "store/option_record.h"

namespace store {

inline constexpr int kMaxEntries = 15;
// The extension of the main page, \QUILL\QUILL.DAT.
inline constexpr const char* kMainPageExtension = "DAT";

// The page state of a run: the working copy, the record it belongs to, the
// page it lies in, and the open page file.
struct PageState {
  OptionRecord working;
  int currentRecordNumber = 0;  // 0 when none is chosen
  std::string pageExtension = kMainPageExtension;
  int linkPosition = 0;
  platform::FileHandle openPage = 0;  // 0: no page open
  bool endFlag = false;               // the last read came up short
};

// "003" for 3: the sub-page extension for a main-page position.
std::string pageExtensionFor(int number);
// "\QUILL\QUILL." + extension.
std::string pageFileName(const std::string& extension);

// Opens \QUILL\QUILL.<pageExtension>, creating it empty when missing.
void openPage(platform::Files& files, PageState& page);
// Closes the open page; harmless when none is open.
void closePage(platform::Files& files, PageState& page);
// Records of the open page from its length (rounded to the nearest whole
// number), one more withNewSlot.
int countEntries(platform::Files& files, PageState& page, bool withNewSlot);
// Titles of records 1 on (at most 15; the caller sets currentRecordNumber
// to 0 first), element 0 for record 1, up to the first short read, which
// still gives its title; currentRecordNumber ends at the last record read,
// or 16.
std::vector<std::string> loadTitles(platform::Files& files, PageState& page);
// Record number (from 1) into the working copy; past the end reads zeros.
void readRecord(platform::Files& files, PageState& page, int number);
// The working copy as record currentRecordNumber of the open page; on the
// disk when it returns.
void writeRecord(platform::Files& files, PageState& page);
// The working copy as record currentRecordNumber of the page named by
// pageExtension, through its own open; on the disk when it returns.
void saveRecord(platform::Files& files, PageState& page);
// The record as record number of the page named by extension, through an
// open of its own; on the disk when it returns.
void saveRecordAt(platform::Files& files, const std::string& extension, int number,
                  const OptionRecord& record);
// Makes sure that writing record number of the open page cannot fail for
// want of space ("Disk full" now instead); the page does not change.
void reserveRecord(platform::Files& files, const PageState& page, int number);
// Makes the working copy a cleared entry, writes it and closes the page.
void clearRecord(platform::Files& files, PageState& page);

}  // namespace store
