// Fuzzes the page-file reader and the title loader: any content as
// \QUILL\QUILL.DAT on a temporary drive, opened, counted, its titles loaded
// and records 1 to 16 read. Nothing may crash, every record read must give
// back exactly the bytes it was read from, and the file must stay as it was.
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

void checkCount(platform::Files& files, store::PageState& page, uint64_t length) {
  const auto records = static_cast<int>((length + kRecord / 2) / kRecord);
  fuzz::check(store::countEntries(files, page, false) == records, "wrong record count");
  fuzz::check(store::countEntries(files, page, true) == records + 1, "wrong count with new slot");
}

void checkTitles(platform::Files& files, store::PageState& page, const std::string& file) {
  const std::vector<std::string> titles = store::loadTitles(files, page);
  const int last = page.currentRecordNumber;
  fuzz::check(last >= 1 && last <= store::kMaxEntries + 1, "title loader stopped out of range");
  for (int number = 1; number <= last && number <= store::kMaxEntries; ++number) {
    const std::string& title = titles[static_cast<size_t>(number - 1)];
    fuzz::check(title == storedRecord(file, number).substr(0, store::kTitleWidth),
                "a loaded title differs from the file");
  }
}

void checkRecords(platform::Files& files, store::PageState& page, const std::string& file) {
  for (int number = 1; number <= 16; ++number) {
    store::readRecord(files, page, number);
    const uint64_t end = static_cast<uint64_t>(number) * kRecord;
    fuzz::check(page.endFlag == (file.size() < end), "wrong end flag");
    fuzz::check(page.working.toBytes() == storedRecord(file, number),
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
  store::PageState page;
  try {
    store::openPage(files, page);
    checkCount(files, page, file.size());
    checkTitles(files, page, file);
    checkRecords(files, page, file);
    store::closePage(files, page);
  } catch (const platform::ProgramEnd& end) {
    std::fprintf(stderr, "%s\n", end.what());
    fuzz::fail("a file operation failed on a readable page file");
  }
  fuzz::check(fuzz::readWholeFile(pagePath) == file, "reading the page changed the file");
  return 0;
}
