// The soak: random keys through the whole menu on the scripted host, with a
// temporary drive and a clock that jumps through every pause (idle timeouts
// and screen saver firing), run after run, checking the drive, the live
// heap and the open files as it goes. The sanitizers of the test build
// watch the rest.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "edition/edition.h"
#include "maintenance/move_intent.h"
#include "support/temp_drive.h"
#include "platform/files/host_files.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"
#include "shell/main_loop.h"
#include "soak/random_keys.h"
#include "soak/record_check.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soak {
namespace {

using test_support::isSubPageName;

constexpr int kChunkKeys = 50;
constexpr size_t kHeapMargin = 32 * 1024;  // bytes the live heap may differ by

int envNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

// Bytes the program holds on the heap now; the sanitizer's own count when
// it runs, as its quarantine keeps freed blocks resident for a while.
size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The resident set in bytes, for the record (the heap is what is checked).
size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// The file descriptors the process has open.
int openDescriptors() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

// Calls whenScriptDone when the menu waits for a key the script does not
// have yet, so that the next chunk can be checked for and typed. Counts the
// screen saver's places: it is the one user of random numbers.
class SoakHost : public platform::ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  std::function<void()> whenScriptDone;
  int saverPlaces = 0;
  void waitForKey(int maxMs) override {
    if (scriptDone() && whenScriptDone) whenScriptDone();
    ScriptedHost::waitForKey(maxMs);
  }
  double random() override {
    ++saverPlaces;
    return ScriptedHost::random();
  }
};

struct Stopped {};

// What the soak went through, and the resources before and after.
struct Tally {
  int runs = 0, launches = 0, quits = 0, checks = 0;
  size_t mostRecords = 0;
  std::set<std::string> pagesSeen;
  size_t warmHeap = 0, endHeap = 0, warmResident = 0, endResident = 0;
  int warmDescriptors = 0, endDescriptors = 0;
};  // a check failed: the soak stops there

class Soak {
 public:
  Soak(int budget, uint32_t seed)
      : files_(drive_.table(), drive_.quill()), host_(&files_), keys_(seed), budget_(budget) {
    help_ = test_support::readFile(std::string(QUILL_SOURCE_DIR) + "/docs/QUILL.HLP");
    drive_.put("QUILL.HLP", help_);
    host_.setIdleAllowance(0);
    host_.whenScriptDone = [this] { nextChunk(); };
  }

  void run() {
    for (bool more = true; more;) {
      shell::MenuState state(edition::basic());
      try {
        more = oneRun(state);
      } catch (const Stopped&) {
        more = false;
      }
      host_.sounds.clear();
      if (more) sampleHeapAfterWarmUp();
    }
    tally.endHeap = liveHeapBytes();
    tally.endResident = residentBytes();
    tally.endDescriptors = openDescriptors();
  }

  Tally tally;
  int typed() const { return typed_; }
  int longIdles() const { return keys_.longIdles(); }
  int saverPlaces() const { return host_.saverPlaces / 2; }

 private:
  // One run until a launch or Quit (true) or the end of the budget.
  bool oneRun(shell::MenuState& state) {
    try {
      shell::runMenu(host_, state);
    } catch (const platform::ProgramEnd& caught) {
      ++tally.runs;
      const platform::Ending end = caught.ending();
      if (end.status != 0 || !end.message.empty())
        fail("the run ended with status " + std::to_string(end.status) + ": " + end.message);
      checkDrive(true);
      return true;
    } catch (const platform::ScriptExhausted&) {
      checkDrive(false);
    }
    return false;
  }

  void nextChunk() {
    checkDrive(false);
    host_.sounds.clear();
    const int count = std::min(kChunkKeys, budget_ - typed_);
    if (count <= 0) return;  // the menu's next wait ends the soak
    keys_.type(host_, count);
    typed_ += count;
  }

  void sampleHeapAfterWarmUp() {
    if (tally.warmHeap != 0 || typed_ < budget_ / 5) return;
    tally.warmHeap = liveHeapBytes();
    tally.warmResident = residentBytes();
    tally.warmDescriptors = openDescriptors();
  }

  [[noreturn]] void fail(const std::string& what) {
    ADD_FAILURE() << what << " (after " << typed_ << " keys, run " << tally.runs + 1 << ")";
    throw Stopped{};
  }

  // Every file of \QUILL is one the menu makes, with contents the dialogue
  // can write (the launch lock's file empty); a parked sub-page, the change
  // lock and a Move's intent only in the middle of a run.
  void checkDrive(bool runEnded) {
    ++tally.checks;
    for (const auto& [name, bytes] : drive_.snapshot()) {
      std::string fault;
      if (name == "QUILL.HLP") {
        if (bytes != help_) fault = "changed";
      } else if (name == "QUILL.BAT") {
        if (!batchFromMenu(bytes)) fault = "not a batch the menu writes";
      } else if (name == "QUILL.DAT" || isSubPageName(name) || (name == "QUILL.TMP" && !runEnded)) {
        fault = pageFault(bytes, name == "QUILL.DAT");
        tally.pagesSeen.insert(name);
        tally.mostRecords = std::max(tally.mostRecords, bytes.size() / store::kRecordLength);
      } else if (name == "QLR.LCK") {
        if (!bytes.empty()) fault = "the launch lock's file holds bytes";
      } else if ((name == "QUILL.LCK" || name == "QUILL.JNL") && !runEnded) {
        if (name == "QUILL.JNL" && !maintenance::parseIntent(bytes)) fault = "not an intent";
      } else {
        fault = "a file the menu never leaves";
      }
      if (!fault.empty()) fail(name + ": " + fault);
    }
    if (runEnded) countEnd();
  }

  void countEnd() {
    const std::string batch = test_support::readFile(drive_.quill() + "/QUILL.BAT");
    if (batch.empty()) fail("a run ended without its batch file");
    if (std::string_view(batch) == kExitBatch) {
      ++tally.quits;
    } else {
      ++tally.launches;
    }
  }

  test_support::TempDrive drive_{"soak"};
  platform::HostFiles files_;
  SoakHost host_;
  RandomKeys keys_;
  int budget_;
  int typed_ = 0;
  std::string help_;
};

// A launch or Quit ends a run; the next run starts afresh (a new MenuState)
// on the same drive, until the key budget is spent. Keys are typed in
// chunks; each time the menu has used one up, the drive is checked
// (record_check.h) before the next is typed, and again after every run.
// The live heap and the open files are taken after a warm-up of a fifth of
// the keys and at the end, and must not have grown.
//
// The normal test run types 10,000 keys. The long run types 100,000:
//   QUILL_SOAK_KEYS=100000 build-test/tests/soak/soak_test
// QUILL_SOAK_SEED=<n> replays another sequence of keys.
TEST(Soak, RandomKeysThroughTheWholeMenuKeepTheFilesSoundAndTheHeapFlat) {
  const int budget = envNumber("QUILL_SOAK_KEYS", 10'000);
  const auto seed = static_cast<uint32_t>(envNumber("QUILL_SOAK_SEED", 20261220));
  Soak soak(budget, seed);
  soak.run();
  if (HasFailure()) return;
  const Tally& t = soak.tally;

  std::printf(
      "[ soak ] %d keys (seed %u), %d runs: %d launches, %d quits; %d long idles, %d saver "
      "places; %d checks\n",
      soak.typed(), seed, t.runs, t.launches, t.quits, soak.longIdles(), soak.saverPlaces(),
      t.checks);
  std::string pages;
  for (const std::string& name : t.pagesSeen) pages += " " + name;
  std::printf("[ soak ] page files seen:%s; most records in one: %zu\n", pages.c_str(),
              t.mostRecords);
  std::printf("[ soak ] live heap %zu -> %zu bytes, resident %zu -> %zu KiB, %d -> %d files open\n",
              t.warmHeap, t.endHeap, t.warmResident / 1024, t.endResident / 1024, t.warmDescriptors,
              t.endDescriptors);

  EXPECT_EQ(soak.typed(), budget);
  EXPECT_LE(t.endHeap, t.warmHeap + kHeapMargin) << "the live heap grew";
  EXPECT_EQ(t.endDescriptors, t.warmDescriptors) << "files were left open";
  // The keys reach deep into the menu, not just its first screen.
  if (budget >= 10'000) {
    EXPECT_GT(t.launches, 0);
    EXPECT_GT(t.quits, 0);
    EXPECT_GT(t.pagesSeen.size(), 2u) << "no sub-page was ever made";
    EXPECT_GE(t.mostRecords, 3u);
    EXPECT_GT(soak.saverPlaces(), 0) << "the screen saver never ran";
  }
}

// The check itself: it takes what the dialogue writes and nothing else, so
// that a soak that passes means something.
TEST(Soak, RecordCheckTakesOnlyWhatTheDialogueWrites) {
  const std::string zeros(8, '\0'), blanks8(8, ' ');
  auto record = [](std::string title, std::string drive, std::string path, std::string run,
                   std::string option, std::string pause, std::string password) {
    return store::OptionRecord{title, drive, path, run, option, pause, password}.toBytes();
  };
  const std::string b32(32, ' ');
  struct Case {
    const char* what;
    std::string bytes;
    bool mainPage;
    bool taken;
  } cases[] = {
      {"new program entry", record("^Word", "c", "WP", "WP.EXE", "y", " ", zeros), false, true},
      {"program entry cleared then edited", record("X", "J", "", "", "Y", "Y", blanks8), true,
       true},
      {"page link", record("^Games", "p", b32, b32, " ", " ", zeros), true, true},
      {"cleared entry", record("", "*", "", "", " ", " ", blanks8), false, true},
      {"page link in a sub-page", record("^Games", "P", b32, b32, " ", " ", zeros), false, false},
      {"page link with a run name", record("L", "P", "", "RUN", " ", " ", zeros), true, false},
      {"drive K", record("A", "K", "", "", " ", " ", zeros), true, false},
      {"flag N", record("A", "C", "", "", "N", " ", zeros), true, false},
      {"title byte 255", record("A\xff", "C", "", "", " ", " ", zeros), true, false},
      {"path with a zero byte", record("A", "C", std::string("A\0B", 3), "", " ", " ", zeros), true,
       false},
      {"cleared entry with a title", record("T", "*", "", "", " ", " ", blanks8), true, false},
      {"scrambled password", record("A", "C", "", "", " ", " ", "\x81\x82       "), true, false},
      {"empty record", std::string(101, '\0'), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recordFault(c.bytes, c.mainPage).empty(), c.taken)
        << c.what << ": " << recordFault(c.bytes, c.mainPage);
  }
  const std::string good = record("A", "C", "", "", " ", " ", zeros);
  EXPECT_EQ(pageFault(good + good, true), "");
  EXPECT_NE(pageFault(good + good.substr(0, 50), true), "") << "a torn record";
  EXPECT_NE(pageFault(good + std::string(101, '\0'), true), "") << "an empty record";
}

}  // namespace
}  // namespace soak
