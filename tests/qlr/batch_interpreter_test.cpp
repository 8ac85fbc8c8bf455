// Tests of the batch interpreter against a recording runner and console on
// temporary drives: directory and drive changes and their messages, the
// program lookup (current directory first, then PATH), echo, QLR, and the
// one pause after a line that failed.
#include "qlr/batch_interpreter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "qlr_test_support.h"
#include "support/batch_lines.h"

namespace qlr {
namespace {

class BatchInterpreterTest : public ::testing::Test {
 protected:
  // The initializers run in the order the members are declared: tree must come before the
  // directories made in it, and those before location. E: is in the drive table but its directory
  // is not created, which makes it a different failure from Q:, which is not in the table at all.
  BatchInterpreterTest()
      : driveC(tree.dir("c")),
        driveD(tree.dir("d")),
        pathDir(tree.dir("bin")),
        location(platform::DriveTable({{'C', driveC}, {'D', driveD}, {'E', tree.at("missing")}}),
                 'C') {}

  // Runs the lines with echo off, so that the transcript holds only what
  // the lines themselves print.
  BatchEnd runQuiet(std::vector<std::string> lines) {
    lines.insert(lines.begin(), "@ECHO OFF");
    return run(lines);
  }
  BatchEnd run(const std::vector<std::string>& lines) {
    BatchInterpreter interpreter(location, console, runner, pathDir);
    return test_support::runLines(interpreter, lines);
  }
  std::string lastDirectory() const {
    return runner.runs.empty() ? "" : runner.runs.back().directory;
  }
  std::string lastPath() const { return runner.runs.empty() ? "" : runner.runs.back().path; }

  TempTree tree;
  std::string driveC, driveD, pathDir;
  DosLocation location;
  RecordingConsole console;
  RecordingRunner runner;
};

TEST_F(BatchInterpreterTest, CdMatchesDirectoriesWithoutRegardToCase) {
  tree.dir("c/Games/Chess");
  const std::string tool = tree.script("c/Games/Chess/tool", "");
  // The directory was made as Games/Chess and is asked for as GAMES\chess. The runner must get the
  // spelling found on disk, because the typed one need not exist on a host that tells case apart.
  EXPECT_EQ(runQuiet({"CD\\GAMES\\chess", "tool"}), BatchEnd::Finished);
  EXPECT_EQ(lastDirectory(), tree.at("c/Games/Chess"));
  EXPECT_EQ(lastPath(), tool);
  EXPECT_EQ(console.transcript, "");
}

TEST_F(BatchInterpreterTest, CdChangesAndKeepsDirectoriesPerDrive) {
  tree.dir("c/WP");
  tree.dir("d/Data");
  tree.script("bin/tool", "");
  struct Case {
    std::vector<std::string> lines;
    std::string directory;  // where the tool at the end ran
  };
  const std::vector<Case> cases = {
      {{"CD\\WP", "tool"}, "c/WP"},
      {{"CD\\WP", "CD\\", "tool"}, "c"},
      {{"CD\\WP", "CD..", "tool"}, "c"},
      {{"CD\\..\\..", "tool"}, "c"},  // never above the drive's root
      {{"CD WP", "tool"}, "c/WP"},    // relative to the current directory
      {{"D:", "tool"}, "d"},
      {{"CD\\WP", "D:", "CD\\DATA", "C:", "tool"}, "c/WP"},
      {{"CD\\WP", "D:", "CD\\DATA", "C:", "D:", "tool"}, "d/Data"},
      {{"CD D:\\data", "tool"}, "c"},  // D's directory changes, the drive stays C:
  };
  for (const Case& c : cases) {
    DosLocation fresh(location.drives(), 'C');
    BatchInterpreter interpreter(fresh, console, runner, pathDir);
    std::vector<std::string> lines = c.lines;
    lines.insert(lines.begin(), "@ECHO OFF");
    test_support::runLines(interpreter, lines);
    EXPECT_EQ(lastDirectory(), tree.at(c.directory))
        << "lines: " << testing::PrintToString(c.lines);
  }
  EXPECT_EQ(console.transcript, "");
}

TEST_F(BatchInterpreterTest, MissingDrivesAndDirectoriesAreReportedAndChangeNothing) {
  tree.dir("c/WP");
  tree.file("c/notadir");
  runQuiet({"CD\\WP", "Q:", "E:", "CD\\NOWHERE", "CD\\notadir", "CD Q:\\", "D:", "CD sub"});
  EXPECT_EQ(console.transcript,
            "Invalid drive specification\n"
            "Drive Q: is not set (set QUILL_DRIVE_Q to a directory)\n"
            "Invalid drive specification\n"
            "Drive E: is " + tree.at("missing") +
                ", which is not a directory (set QUILL_DRIVE_E to a directory)\n"
            "Invalid directory\n"
            "Directory not found: C:\\NOWHERE (" + tree.at("c/NOWHERE") + ")\n"
            "Invalid directory\n"
            "Directory not found: C:\\notadir (" + tree.at("c/notadir") + ")\n"
            "Invalid directory\n"
            "Directory not found: Q:\\\n"
            "Invalid directory\n"
            "Directory not found: D:\\sub (" + tree.at("d/sub") + ")\n<PAUSE>");
  EXPECT_EQ(location.drive(), 'D');
  EXPECT_EQ(location.hostDirectory(), driveD);
  location.changeDrive('C');
  EXPECT_EQ(location.hostDirectory(), tree.at("c/WP"));
}

// A program line after a failed drive change or CD would run somewhere its
// entry never named (the menu's own directory): it is not run, and the
// rest of the batch brings the menu back.
TEST_F(BatchInterpreterTest, AProgramAfterAFailedChangeIsNotRunAndTheBatchGoesOn) {
  tree.dir("c/QUILL");
  // The tool exists both in the starting directory and on PATH, so an empty run list cannot come
  // from a failed lookup; only the earlier failed change holds it back.
  tree.script("c/QUILL/tool", "");
  tree.script("bin/tool", "");
  struct Case {
    std::vector<std::string> change;
    std::string message;
  };
  // The last case goes back to C:\QUILL successfully after the failed CD, and the tool is still
  // not run: a later good change does not cancel an earlier failure.
  const std::vector<Case> cases = {
      {{"Q:", "CD\\BIN"},
       "Invalid drive specification\nDrive Q: is not set (set QUILL_DRIVE_Q to a directory)\n"
       "Invalid directory\nDirectory not found: C:\\BIN (" + tree.at("c/BIN") + ")\n"},
      {{"D:", "CD\\BIN"},
       "Invalid directory\nDirectory not found: D:\\BIN (" + tree.at("d/BIN") + ")\n"},
      {{"D:", "CD\\BIN", "C:", "CD\\QUILL"},
       "Invalid directory\nDirectory not found: D:\\BIN (" + tree.at("d/BIN") + ")\n"},
  };
  for (const Case& c : cases) {
    // Location, transcript and recorded runs are shared by the cases, so all three are reset; each
    // case then starts in C:\QUILL, as a batch from the menu would.
    location = DosLocation(location.drives(), 'C');
    location.changeDirectory("\\QUILL");
    console.transcript.clear();
    runner.runs.clear();
    std::vector<std::string> lines = c.change;
    for (const char* line : {"tool /x", "PAUSE", "C:", "CD\\QUILL", "QLR"}) lines.push_back(line);
    EXPECT_EQ(runQuiet(lines), BatchEnd::RunMenuAgain);
    EXPECT_TRUE(runner.runs.empty()) << "ran " << lastPath();
    EXPECT_EQ(console.transcript,
              c.message + "tool was not run: the drive or directory it runs in is missing\n<PAUSE>");
    EXPECT_EQ(location.hostDirectory(), tree.at("c/QUILL"));
  }
  // The failure belongs to one run of the interpreter, so a new batch on the same location starts
  // its programs again.
  EXPECT_EQ(runQuiet({"CD\\QUILL", "tool"}), BatchEnd::Finished) << "a later batch runs again";
  EXPECT_EQ(lastPath(), tree.at("c/QUILL/tool"));
}

// After the first line of a batch that cannot be carried out, the batch
// waits for a key once, so the message can be read before the menu comes
// back: at the batch's own PAUSE when one follows, else before QLR or at
// the end. A program that ran is no failure, whatever its status.
TEST_F(BatchInterpreterTest, TheFirstFailureOfABatchPausesOnce) {
  tree.dir("c/QUILL");
  tree.script("bin/tool", "");
  struct Case {
    std::vector<std::string> lines;
    RunResult answer;  // how tool ends
    std::string transcript;
    BatchEnd end;
  };
  const RunResult exited0{RunResult::Kind::Exited, 0};
  const RunResult exited1{RunResult::Kind::Exited, 1};
  const RunResult killed{RunResult::Kind::Signaled, SIGINT};
  const RunResult notStarted{RunResult::Kind::NotStarted, EACCES};
  const std::string bad = "Bad command or file name\n";
  const std::string noDrive =
      "Invalid drive specification\nDrive Q: is not set (set QUILL_DRIVE_Q to a directory)\n";
  const std::string noDir =
      "Invalid directory\nDirectory not found: C:\\NOWHERE (" + tree.at("c/NOWHERE") + ")\n";
  const std::string notRun = "tool was not run: the drive or directory it runs in is missing\n";
  const std::vector<Case> cases = {
      {{"nosuch", "CD\\QUILL", "QLR"}, exited0, bad + "<PAUSE>", BatchEnd::RunMenuAgain},
      {{"nosuch", "ECHO after"}, exited0, bad + "after\n<PAUSE>", BatchEnd::Finished},
      {{"Q:", "tool", "C:", "QLR"}, exited0, noDrive + notRun + "<PAUSE>", BatchEnd::RunMenuAgain},
      {{"CD\\NOWHERE", "tool", "QLR"}, exited0, noDir + notRun + "<PAUSE>", BatchEnd::RunMenuAgain},
      {{"tool", "QLR"}, notStarted, "tool: Permission denied\n<PAUSE>", BatchEnd::RunMenuAgain},
      // The batch's own PAUSE is the one pause.
      {{"nosuch", "ECHO x", "PAUSE", "QLR"}, exited0, bad + "x\n<PAUSE>", BatchEnd::RunMenuAgain},
      // Once a batch: a second failure, before or after the pause, adds none.
      {{"nosuch", "nosuch", "QLR"}, exited0, bad + bad + "<PAUSE>", BatchEnd::RunMenuAgain},
      {{"nosuch", "PAUSE", "nosuch", "QLR"}, exited0, bad + "<PAUSE>" + bad, BatchEnd::RunMenuAgain},
      // A PAUSE before the failure does not stand for its pause.
      {{"PAUSE", "nosuch", "QLR"}, exited0, "<PAUSE>" + bad + "<PAUSE>", BatchEnd::RunMenuAgain},
      // Programs that ran, however they ended, and a QLR that skips the rest.
      {{"tool", "tool", "QLR"}, exited1, "", BatchEnd::RunMenuAgain},
      {{"tool", "QLR"}, killed, "", BatchEnd::RunMenuAgain},
      {{"QLR", "nosuch"}, exited0, "", BatchEnd::RunMenuAgain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lines));
    location = DosLocation(location.drives(), 'C');
    console.transcript.clear();
    runner.answer = c.answer;
    EXPECT_EQ(runQuiet(c.lines), c.end);
    EXPECT_EQ(console.transcript, c.transcript);
  }
  // Each batch owes its own pause.
  console.transcript.clear();
  runQuiet({"nosuch", "QLR"});
  runQuiet({"nosuch", "QLR"});
  EXPECT_EQ(console.transcript, bad + "<PAUSE>" + bad + "<PAUSE>");
}

TEST_F(BatchInterpreterTest, ATerminalGoneAtThePauseAfterAFailureEndsTheBatch) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{"nosuch", "QLR"}, std::vector<std::string>{"nosuch"}}) {
    SCOPED_TRACE(testing::PrintToString(lines));
    console.transcript.clear();
    console.pausesLeft = 0;
    EXPECT_EQ(runQuiet(lines), BatchEnd::HungUp);
    EXPECT_EQ(console.transcript, "Bad command or file name\n<PAUSE: GONE>");
  }
}

TEST_F(BatchInterpreterTest, ATerminalGoneAtAPauseEndsTheBatch) {
  tree.script("bin/tool", "");
  console.pausesLeft = 0;
  // HungUp is a separate end from RunMenuAgain: neither the tool nor the QLR line after the pause
  // is reached.
  EXPECT_EQ(runQuiet({"PAUSE", "tool", "QLR"}), BatchEnd::HungUp);
  EXPECT_TRUE(runner.runs.empty());
  EXPECT_EQ(console.transcript, "<PAUSE: GONE>");
}

TEST_F(BatchInterpreterTest, ProgramIsLookedForInTheCurrentDirectoryFirstThenOnPath) {
  struct Case {
    std::vector<std::string> cFiles;    // executables on drive C's root
    std::vector<std::string> binFiles;  // executables on PATH
    std::string word;
    std::string found;  // relative to the tree, empty for none
  };
  const std::vector<Case> cases = {
      {{"tool"}, {"tool"}, "tool", "c/tool"},
      {{}, {"tool"}, "tool", "bin/tool"},
      {{"Tool"}, {}, "TOOL", "c/Tool"},          // any case in the current directory
      {{"tool", "TOOL"}, {}, "TOOL", "c/TOOL"},  // an exact match wins
      {{}, {"tool"}, "TOOL", ""},                // PATH names are exact
      {{}, {}, "tool", ""},
      {{}, {"tool"}, "./tool", ""},  // a path is not looked for on PATH
      {{"sub/tool"}, {}, "sub/tool", "c/sub/tool"},
      {{"sub/tool"}, {}, "\\SUB\\TOOL", "c/sub/tool"},  // a DOS path
  };
  for (const Case& c : cases) {
    TempTree local;
    for (const std::string& name : c.cFiles) local.script("c/" + name, "");
    for (const std::string& name : c.binFiles) local.script("bin/" + name, "");
    DosLocation here(platform::DriveTable({{'C', local.at("c")}}), 'C');
    RecordingConsole out;
    RecordingRunner recorder;
    test_support::runLines(BatchInterpreter(here, out, recorder, local.at("bin")),
                           {"@ECHO OFF", c.word + " arg"});
    const std::string what = "word " + c.word + " with " + testing::PrintToString(c.cFiles) +
                             " and on PATH " + testing::PrintToString(c.binFiles);
    if (c.found.empty()) {
      EXPECT_EQ(out.transcript, "Bad command or file name\n<PAUSE>") << what;
      EXPECT_TRUE(recorder.runs.empty()) << what;
    } else {
      ASSERT_EQ(recorder.runs.size(), 1u) << what;
      EXPECT_EQ(recorder.runs[0].path, local.at(c.found)) << what;
      EXPECT_EQ(recorder.runs[0].argv, (std::vector<std::string>{c.word, "arg"})) << what;
    }
  }
}

TEST_F(BatchInterpreterTest, FilesThatCannotRunAreNotPrograms) {
  tree.file("c/data");  // no execute bit
  tree.dir("c/folder");
  const std::string onPath = tree.script("bin/data", "");
  runQuiet({"folder", "data"});
  EXPECT_EQ(console.transcript, "Bad command or file name\n<PAUSE>");
  ASSERT_EQ(runner.runs.size(), 1u);
  EXPECT_EQ(runner.runs[0].path, onPath);
}

TEST_F(BatchInterpreterTest, ProgramWordsReachTheRunnerUnchanged) {
  tree.script("c/prog", "");
  runQuiet({"prog ; touch X $(id) a|b \"two words\" > out"});
  ASSERT_EQ(runner.runs.size(), 1u);
  EXPECT_EQ(runner.runs[0].argv, (std::vector<std::string>{"prog", ";", "touch", "X", "$(id)",
                                                           "a|b", "two words", ">", "out"}));
}

TEST_F(BatchInterpreterTest, ProgramThatCannotStartIsReported) {
  tree.script("c/prog", "");
  runner.answer = {RunResult::Kind::NotStarted, EACCES};
  runQuiet({"prog", "ECHO next"});
  EXPECT_EQ(console.transcript, "prog: Permission denied\nnext\n<PAUSE>");
}

TEST_F(BatchInterpreterTest, QlrRunsTheMenuAgainAndSkipsTheRest) {
  tree.script("c/prog", "");
  EXPECT_EQ(runQuiet({"ECHO before", "qlr", "ECHO after", "prog"}), BatchEnd::RunMenuAgain);
  EXPECT_EQ(console.transcript, "before\n");
  EXPECT_TRUE(runner.runs.empty());
  EXPECT_EQ(runQuiet({"ECHO only"}), BatchEnd::Finished);
}

TEST_F(BatchInterpreterTest, EchoShowsEachLineAfterThePrompt) {
  tree.dir("c/QUILL");
  location.changeDirectory("\\QUILL");
  run({"CLS", "ECHO hi", "", "ECHO OFF", "ECHO quiet now", "PAUSE", "ECHO ON", "CD\\", "ECHO"});
  EXPECT_EQ(console.transcript,
            "C:\\QUILL>CLS\n<CLS>"
            "C:\\QUILL>ECHO hi\nhi\n"
            "C:\\QUILL>ECHO OFF\n"
            "quiet now\n<PAUSE>"
            "C:\\QUILL>CD\\\n"
            "C:\\>ECHO\nECHO is on\n");
}

// No byte of a line reaches the terminal as a control: ECHO's text, the
// echoed line and the messages that quote a line show codes 1 to 31 and
// 127 as the PC's glyphs (ESC as a left arrow, BEL as a dot, DEL as a
// house), and codes from 128 up as theirs.
TEST_F(BatchInterpreterTest, WhatItPrintsOfALineShowsControlCodesAsGlyphs) {
  const struct Case {
    std::vector<std::string> lines;
    std::string shown;
  } cases[] = {
      {{"@ECHO OFF", "ECHO \x1b]0;owned\x07\x1b[8m\x7f\x82"},
       "\xe2\x86\x90]0;owned\xe2\x80\xa2\xe2\x86\x90[8m\xe2\x8c\x82\xc3\xa9\n"},
      {{"ECHO a\x01" "b"}, "C:\\>ECHO a\xe2\x98\xba" "b\na\xe2\x98\xba" "b\n"},
      {{"@ECHO OFF", "CD\\NO\x1b[2J"},
       "Invalid directory\nDirectory not found: C:\\NO\xe2\x86\x90[2J (" + tree.at("c") +
           "/NO\xe2\x86\x90[2J)\n<PAUSE>"},
      {{"@ECHO OFF", "E:", "tool\x1b[2J"},
       "Invalid drive specification\nDrive E: is " + tree.at("missing") +
           ", which is not a directory (set QUILL_DRIVE_E to a directory)\n"
           "tool\xe2\x86\x90[2J was not run: the drive or directory it runs in is missing\n"
           "<PAUSE>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    console.transcript.clear();
    run(c.lines);
    EXPECT_EQ(console.transcript, c.shown);
  }
}

TEST_F(BatchInterpreterTest, TheMenusLaunchBatchRunsItsProgramAndComesBack) {
  tree.dir("c/QUILL");
  tree.dir("d/wp");
  const std::string wp = tree.script("d/wp/WP", "");
  location.changeDirectory("\\QUILL");
  // The trailing blanks of the Loading text survive, and byte 82 comes out as an e acute. CD\WP
  // finds the lower case wp on D:, and the program is recorded there although the batch ends back
  // in C:\QUILL.
  const BatchEnd end = run({"ECHO OFF", "CLS", "ECHO Loading ......... Word Processor caf\x82   ",
                            "d:", "CD\\WP", "WP /S REPORT.TXT", "PAUSE", "C:", "CD\\QUILL", "QLR"});
  EXPECT_EQ(end, BatchEnd::RunMenuAgain);
  EXPECT_EQ(console.transcript,
            "C:\\QUILL>ECHO OFF\n<CLS>Loading ......... Word Processor caf\xc3\xa9   \n<PAUSE>");
  ASSERT_EQ(runner.runs.size(), 1u);
  EXPECT_EQ(runner.runs[0].path, wp);
  EXPECT_EQ(runner.runs[0].directory, tree.at("d/wp"));
  EXPECT_EQ(runner.runs[0].argv, (std::vector<std::string>{"WP", "/S", "REPORT.TXT"}));
  EXPECT_EQ(location.drive(), 'C');
  EXPECT_EQ(location.hostDirectory(), tree.at("c/QUILL"));
}

}  // namespace
}  // namespace qlr
