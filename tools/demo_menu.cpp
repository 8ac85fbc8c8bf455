// Writes the demo menu of `make demo` into <drive>/QUILL: a main page with
// entries that start programs found on any Linux machine, one asking for
// options, some pausing, a page link with its sub-page and a cleared
// entry. An existing main page is left alone, so changes made in the demo
// survive a rebuild.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "store/option_record.h"

namespace {

namespace fs = std::filesystem;

store::OptionRecord entry(std::string title, std::string drive, std::string path,
                          std::string runName, bool options, bool pause) {
  return {std::move(title), std::move(drive), std::move(path), std::move(runName),
          options ? "Y" : " ", pause ? "Y" : " ", std::string(8, '\0')};
}

void writePage(const fs::path& file, const std::vector<store::OptionRecord>& records) {
  std::ofstream out(file, std::ios::binary);
  for (const auto& r : records) out << r.toBytes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quill_demo_menu <drive directory> <help document>\n";
    return 1;
  }
  const fs::path drive = argv[1];
  const fs::path menu = drive / "QUILL";
  fs::create_directories(menu);
  fs::create_directories(drive / "NOTES");
  if (!fs::exists(menu / "QUILL.HLP") && fs::exists(argv[2]))
    fs::copy_file(argv[2], menu / "QUILL.HLP");
  if (fs::exists(menu / "QUILL.DAT")) return 0;

  std::ofstream(drive / "NOTES" / "README.TXT") << "A file for the directory listing.\n";
  writePage(menu / "QUILL.DAT",
            {
                entry("^Directory listing", "C", "NOTES", "ls", true, true),
                entry("Date and ^time", "C", "", "date", false, true),
                entry("Disk ^space", "c", "", "df -h .", false, true),
                entry("", "*", "", "", false, false),
                entry("Tools ^page", "P", "", "", false, false),
                entry("S^hell (type exit)", "C", "NOTES", "sh", false, false),
            });
  writePage(menu / "QUILL.005",
            {
                entry("^Who am I", "C", "", "whoami", false, true),
                entry("^Kernel name", "C", "", "uname -a", false, true),
                entry("^Environment", "C", "", "env", false, true),
            });
  return 0;
}
