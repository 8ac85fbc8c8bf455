// Fuzzes the page-file reader and the title loader: any content as
// \QUILL\QUILL.DAT on a temporary drive, opened, counted, its records and
// titles loaded and records 1 to 16 read. Nothing may crash, every record
// read must give back exactly the bytes it was read from, the loading must
// stop after the first short read or at 15, and the file must stay as it
// was.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/files/host_files.h"
#include "platform/program_end.h"
#include "store/page_store.h"

namespace {

constexpr uint64_t kRecord = store::kRecordLength;

// The bytes of record number (from 1) as the file holds them, the missing
// ones as zeros.
std::string storedRecord(const std::string& file, int number) {
  const uint64_t position = static_cast<uint64_t>(number - 1) * kRecord;
  std::string bytes = position < file.size() ? file.substr(position, kRecord) : std::string();
  bytes.resize(kRecord, '\0');
  return bytes;
}

void checkCount(const store::OpenPage& page, uint64_t length) {
  const auto records = static_cast<int>((length + kRecord / 2) / kRecord);
  fuzz::check(page.countEntries(false) == records, "wrong record count");
  fuzz::check(page.countEntries(true) == records + 1, "wrong count with new slot");
}

// Whole records are read on, up to the first that comes up short, at most
// fifteen.
void checkTitles(const store::OpenPage& page, const std::string& file) {
  const std::vector<store::OptionRecord> records = page.loadRecords();
  const std::vector<std::string> titles = store::loadTitles(page);
  const uint64_t shortOne = file.size() / kRecord + 1;
  const auto expected = static_cast<size_t>(std::min<uint64_t>(shortOne, store::kMaxEntries));
  fuzz::check(records.size() == expected, "the loading stopped at the wrong record");
  fuzz::check(titles.size() == records.size(), "a title for each record loaded");
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string stored = storedRecord(file, static_cast<int>(i + 1));
    fuzz::check(records[i].toBytes() == stored, "a loaded record differs from the file");
    fuzz::check(titles[i] == stored.substr(0, store::kTitleWidth),
                "a loaded title differs from the file");
  }
}

void checkRecords(const store::OpenPage& page, const std::string& file) {
  for (int number = 1; number <= 16; ++number) {
    fuzz::check(page.readRecord(number).toBytes() == storedRecord(file, number),
                "a record read does not give back its bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::TempDrive drive;
  const std::string file(fuzz::asText(data, size));
  const std::string pagePath = drive.at("QUILL/QUILL.DAT");
  fuzz::writeWholeFile(pagePath, file);
  platform::HostFiles files(platform::DriveTable({{'C', drive.root()}}), drive.root());
  try {
    const store::OpenPage page = store::openPage(files, store::kMainPageExtension);
    checkCount(page, file.size());
    checkTitles(page, file);
    checkRecords(page, file);
  } catch (const platform::ProgramEnd& end) {
    std::fprintf(stderr, "%s\n", end.what());
    fuzz::fail("a file operation failed on a readable page file");
  }
  fuzz::check(fuzz::readWholeFile(pagePath) == file, "reading the page changed the file");
  return 0;
}
