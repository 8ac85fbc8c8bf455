// Every file operation of every menu command refused in turn, through the
// whole menu on the scripted host: the run ends with status 1 and the
// one-line failure name, and once the menu has started again the drive
// holds, file by file, the old or the new contents: nothing torn, no stray
// file, no parked sub-page, no sub-page lost.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "faults/faulty_files.h"
#include "faults/menu_run.h"
#include "platform/files/host_files.h"
#include "store/option_record.h"
#include "support/temp_drive.h"

namespace faults {
namespace {

using test_support::isSubPageName;
using test_support::TempDrive;

std::string record(const std::string& page, int number) {
  return page.substr(static_cast<size_t>(number - 1) * store::kRecordLength, store::kRecordLength);
}

// The drive every command starts from: page links at 2 and 4 with their
// sub-pages, a program that asks for options at 3, an earlier batch file.
FileMap startingFiles() {
  return {
      {"QUILL.DAT", program("^Editor", "C", "EDIT", "EDIT.EXE") + link("^Games") +
                        program("^Tools", "D", "TOOLS", "T.EXE", "YY") + link("^Docs") +
                        program("^Old", "E", "OLD", "OLD.EXE")},
      {"QUILL.002",
       program("^Chess", "C", "CHESS", "CHESS.EXE") + program("^Go", "C", "GO", "GO.EXE")},
      {"QUILL.004", program("^Reader", "C", "READ", "R.EXE")},
      {"QUILL.BAT", "ECHO OFF\r\nCLS\r\nECHO earlier\r\n"},
      {"QUILL.HLP", test_support::readFile(std::string(QUILL_SOURCE_DIR) + "/docs/QUILL.HLP")},
  };
}

// The basic form's keys: six fields for a program entry, each ended by
// Enter; a page link asks for its title and drive only.
std::string programForm(const std::string& title, const std::string& drive, const std::string& path,
                        const std::string& run, const std::string& option = "",
                        const std::string& pause = "") {
  return title + "\r" + drive + "\r" + path + "\r" + run + "\r" + option + "\r" + pause + "\r";
}
std::string linkForm(const std::string& title) { return title + "\rp\r"; }

struct Scenario {
  const char* name;
  Script script;
  bool ends;  // a launch or Quit: the clean run ends with status 0
  // What the clean run must have changed, so that the script is known to
  // reach the command's file operations.
  std::function<void(const FileMap& before, const FileMap& after)> expectDone;
  FileMap extraFiles = {};  // put on the drive besides the starting files
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

bool contains(const FileMap& files, const std::string& name, const std::string& text) {
  const auto found = files.find(name);
  return found != files.end() && found->second.find(text) != std::string::npos;
}

std::vector<Scenario> scenarios() {
  std::vector<Scenario> all;
  all.push_back(
      {"LaunchFromMainPage", Script{"p", "e"}, true, [](const FileMap&, const FileMap& after) {
         EXPECT_TRUE(contains(after, "QUILL.BAT", "EDIT.EXE \r\n"));
       }});
  all.push_back(
      {"LaunchFromSubPage", Script{"p", "g", "c"}, true, [](const FileMap&, const FileMap& after) {
         EXPECT_TRUE(contains(after, "QUILL.BAT", "CHESS.EXE \r\n"));
       }});
  all.push_back({"LaunchWithOptionWindow", Script{"p", "t", "-v\r"}, true,
                 [](const FileMap&, const FileMap& after) {
                   EXPECT_TRUE(contains(after, "QUILL.BAT", "T.EXE -v\r\nPAUSE\r\n"));
                 }});
  all.push_back(
      {"EditMainPageEntry", Script{"e", "o", programForm("^Odd", "f", "ODD", "ODD.EXE"), "s"},
       false, [](const FileMap& before, const FileMap& after) {
         EXPECT_EQ(record(after.at("QUILL.DAT"), 5), program("^Odd", "f", "ODD", "ODD.EXE"));
         EXPECT_EQ(after.at("QUILL.DAT").size(), before.at("QUILL.DAT").size());
       }});
  all.push_back({"EditSubPageEntry",
                 Script{"e", "g", "p", "g", programForm("^Gx", "d", "GX", "GX.EXE"), "s"}, false,
                 [](const FileMap&, const FileMap& after) {
                   EXPECT_EQ(record(after.at("QUILL.002"), 2), program("^Gx", "d", "GX", "GX.EXE"));
                 }});
  all.push_back({"AddProgramWithS",
                 Script{"a", kEndKey, "\r", programForm("^New", "c", "NEW", "NEW.EXE", "y"), "s"},
                 false, [](const FileMap& before, const FileMap& after) {
                   EXPECT_EQ(after.at("QUILL.DAT").size(), before.at("QUILL.DAT").size() + 101);
                   EXPECT_EQ(record(after.at("QUILL.DAT"), 6).substr(0, 93),
                             program("^New", "c", "NEW", "NEW.EXE", "y ").substr(0, 93));
                 }});
  all.push_back({"AddPageLinkWithS", Script{"a", kEndKey, "\r", linkForm("^Pages"), "s"}, false,
                 [](const FileMap& before, const FileMap& after) {
                   EXPECT_EQ(after.at("QUILL.DAT").size(), before.at("QUILL.DAT").size() + 101);
                   EXPECT_EQ(after.count("QUILL.006"), 1u);
                 }});
  all.push_back({"AddToSubPageWithS",
                 Script{"a", "g", kEndKey, "\r", programForm("^Sub", "e", "S", "S.EXE"), "s"},
                 false, [](const FileMap& before, const FileMap& after) {
                   EXPECT_EQ(after.at("QUILL.002").size(), before.at("QUILL.002").size() + 101);
                 }});
  all.push_back(
      {"DeleteProgramEntry", Script{"d", "o"}, false, [](const FileMap&, const FileMap& after) {
         EXPECT_EQ(record(after.at("QUILL.DAT"), 5)[26], '*');
       }});
  all.push_back({"DeletePageLinkAndItsPage", Script{"d", "d", "d", "y"}, false,
                 [](const FileMap&, const FileMap& after) {
                   EXPECT_EQ(record(after.at("QUILL.DAT"), 4)[26], '*');
                   EXPECT_EQ(after.count("QUILL.004"), 0u);
                 }});
  all.push_back({"DeleteInSubPage", Script{"d", "g", "p", "c"}, false,
                 [](const FileMap&, const FileMap& after) {
                   EXPECT_EQ(record(after.at("QUILL.002"), 1)[26], '*');
                 }});
  all.push_back({"MoveTwoPageLinksWithTheirPages", Script{"m", "g", "m", "d"}, false,
                 [](const FileMap& before, const FileMap& after) {
                   EXPECT_EQ(after.at("QUILL.002"), before.at("QUILL.004"));
                   EXPECT_EQ(after.at("QUILL.004"), before.at("QUILL.002"));
                   EXPECT_EQ(record(after.at("QUILL.DAT"), 2), link("^Docs"));
                   EXPECT_EQ(after.count("QUILL.TMP"), 0u);
                 }});
  all.push_back({"MoveProgramOntoPageLink", Script{"m", "e", "g"}, false,
                 [](const FileMap& before, const FileMap& after) {
                   EXPECT_EQ(after.at("QUILL.001"), before.at("QUILL.002"));
                   EXPECT_EQ(after.count("QUILL.002"), 0u);
                 }});
  all.push_back({"MoveInsideSubPage", Script{"m", "g", "p", "c", "g"}, false,
                 [](const FileMap& before, const FileMap& after) {
                   EXPECT_EQ(record(after.at("QUILL.002"), 1), record(before.at("QUILL.002"), 2));
                 }});
  all.push_back({"MovePickThenLeaveGivesTheParkedPageBack", Script{"m", "g", "m", "\x1b"}, false,
                 [](const FileMap& before, const FileMap& after) { EXPECT_EQ(after, before); }});
  all.push_back({"MoveLeftMovesAStaleParkedFileAside",
                 Script{"m", "\x1b"},
                 false,
                 [](const FileMap& before, const FileMap& after) {
                   EXPECT_EQ(after.count("QUILL.TMP"), 0u);
                   EXPECT_EQ(after.at("QUILL.T01"), before.at("QUILL.TMP"));
                 },
                 {{"QUILL.TMP", program("^Stale", "C", "OLD", "OLD.EXE")}}});
  all.push_back({"Help", Script{"h", "\x1b"}, false, [](const FileMap&, const FileMap&) {}});
  all.push_back({"Quit", Script{"q"}, true, [](const FileMap&, const FileMap& after) {
                   EXPECT_EQ(after.at("QUILL.BAT"), "ECHO OFF\r\nCD\\\r\n");
                 }});
  return all;
}

// One run of the command on a fresh drive through FaultyFiles.
struct CommandRun {
  TempDrive drive{"faults"};
  RunResult result;
  std::vector<LoggedOperation> log;
  bool fired = false;
  FileMap after;

  CommandRun(const Scenario& scenario, const Fault& fault) {
    drive.putAll(startingFiles());
    drive.putAll(scenario.extraFiles);
    {
      platform::HostFiles real(drive.table(), drive.quill());
      FaultyFiles files(real, fault);
      result = runMenuWith(files, scenario.script);
      log = files.log();
      fired = files.fired();
    }
    restartOn(drive);  // which finishes what the run left undone
    after = drive.snapshot();
  }
};

// The parking name of Move and the names a stale parked file is moved to.
bool isParkingName(const std::string& name) {
  if (name == "QUILL.TMP") return true;
  return name.size() == 9 && name.compare(0, 7, "QUILL.T") == 0 &&
         std::isdigit(static_cast<unsigned char>(name[7])) &&
         std::isdigit(static_cast<unsigned char>(name[8]));
}

// True when a sub-page or parking name among files holds these bytes.
bool holdsPage(const FileMap& files, const std::string& bytes) {
  for (const auto& [name, content] : files) {
    if ((isSubPageName(name) || isParkingName(name)) && content == bytes) return true;
  }
  return false;
}

// What a refused operation leaves once the menu has started again: each
// file as before or as after the clean run (no parked file that was not
// there before, no intent, no lock, no temporary); a file of the clean run
// missing only when it is a sub-page whose contents survive.
void expectOldOrNew(const FileMap& before, const FileMap& after, const FileMap& now) {
  for (const auto& [name, bytes] : now) {
    const bool old = before.count(name) && before.at(name) == bytes;
    const bool fresh = after.count(name) && after.at(name) == bytes;
    EXPECT_TRUE(old || fresh) << name << " (" << bytes.size()
                              << " bytes) is neither the old nor the new file";
  }
  for (const auto& [name, bytes] : before) {
    if (now.count(name) || !after.count(name)) continue;
    EXPECT_TRUE(isSubPageName(name)) << name << " is gone";
  }
  for (const auto& [name, bytes] : before) {
    const bool pageFile = isSubPageName(name) || isParkingName(name);
    if (!pageFile || !holdsPage(after, bytes)) continue;
    EXPECT_TRUE(holdsPage(now, bytes)) << "the sub-page first named " << name << " is lost";
  }
}

const char* const kFailureNames[] = {"Disk full", "Permission denied", "Path not found"};

// Each command is run cleanly once to count its operations, then once for
// each operation and failure name with that one operation refused.
// That the terminal is given back on such an end cannot be seen on the
// scripted host (it has no terminal); the end-to-end tests drive the real
// program and cover it.
class CommandFaults : public ::testing::TestWithParam<Scenario> {};

TEST_P(CommandFaults, EveryOperationRefusedInTurnLeavesOldOrNewFiles) {
  const Scenario& scenario = GetParam();
  const FileMap before = [&scenario] {
    TempDrive drive("faults");
    drive.putAll(startingFiles());
    drive.putAll(scenario.extraFiles);
    return drive.snapshot();
  }();
  const CommandRun clean(scenario, Fault{});
  ASSERT_EQ(clean.result.ended, scenario.ends) << "the clean run: " << clean.result.end.message;
  if (scenario.ends) {
    ASSERT_EQ(clean.result.end.status, 0) << clean.result.end.message;
  }
  scenario.expectDone(before, clean.after);
  if (HasFailure()) return;
  ASSERT_FALSE(clean.log.empty()) << "the command made no file operation";

  std::printf("[ refusals ] %s: %zu operations, each refused 3 ways\n", scenario.name,
              clean.log.size());
  for (const LoggedOperation& op : clean.log) {
    for (const char* failure : kFailureNames) {
      SCOPED_TRACE(std::string(operationName(op.kind)) + " #" + std::to_string(op.ordinal) + " (" +
                   op.what + ") refused with " + failure);
      const CommandRun faulty(scenario, Fault{op.kind, op.ordinal, failure});
      ASSERT_TRUE(faulty.fired) << "the refused operation never came";
      ASSERT_TRUE(faulty.result.ended) << "the run went on after the refusal";
      EXPECT_EQ(faulty.result.end.status, 1);
      EXPECT_EQ(faulty.result.end.message, failure);
      EXPECT_EQ(faulty.result.end.message.find('\n'), std::string::npos);
      expectOldOrNew(before, clean.after, faulty.after);
      if (::testing::Test::HasFailure()) {
        ADD_FAILURE() << "before:" << describe(before) << "\nclean:" << describe(clean.after)
                      << "\nnow:" << describe(faulty.after);
        return;
      }
    }
  }
}

// What a run of the command leaves open through its file services when it
// has ended, cleanly or by the refusal of one operation.
size_t leftOpen(const Scenario& scenario, const Fault& fault) {
  TempDrive drive("faults");
  drive.putAll(startingFiles());
  drive.putAll(scenario.extraFiles);
  platform::HostFiles real(drive.table(), drive.quill());
  FaultyFiles files(real, fault);
  runMenuWith(files, scenario.script);
  return files.heldOpen();
}

// Every page, intent and lock is closed or let go by its holder on the
// way out, whether the run ends by a launch, by Quit, at the main menu or
// by a refusal part-way: none is left for the end of the process to close.
TEST_P(CommandFaults, EveryEndLeavesNoFileOpen) {
  const Scenario& scenario = GetParam();
  EXPECT_EQ(leftOpen(scenario, Fault{}), 0u) << "the clean run";
  const std::vector<LoggedOperation> operations = [&scenario] {
    TempDrive drive("faults");
    drive.putAll(startingFiles());
    drive.putAll(scenario.extraFiles);
    platform::HostFiles real(drive.table(), drive.quill());
    FaultyFiles files(real);
    runMenuWith(files, scenario.script);
    return files.log();
  }();
  for (const LoggedOperation& op : operations) {
    EXPECT_EQ(leftOpen(scenario, Fault{op.kind, op.ordinal, "Disk full"}), 0u)
        << operationName(op.kind) << " #" << op.ordinal << " (" << op.what << ") refused";
  }
}

std::string scenarioName(const ::testing::TestParamInfo<Scenario>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandFaults, ::testing::ValuesIn(scenarios()),
                         scenarioName);

}  // namespace
}  // namespace faults
