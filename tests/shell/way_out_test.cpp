// The program's one way out: every ending a run throws is caught as its
// Ending (a file failure with its path, an error that is no ending as a
// failure with its text), and each is said with the line its form gives it.
#include "shell/way_out.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/file_failure.h"
#include "platform/program_end.h"

namespace shell {
namespace {

using platform::EndingKind;

// Both tests use this as plain text: it goes in through a FileFailure and must come back
// unchanged, first as hostPath and then inside the printed line.
constexpr const char* kBatchPath = "/home/ann/QUILL/QUILL.BAT";

// Each row's work throws one kind of exception, and endingOf has to turn it into an Ending instead
// of letting it through. The signal rows follow the shell convention of 128 plus the signal
// number: 15 gives 143, and a hangup, signal 1, gives 129.
TEST(WayOut, EveryEndingThrownIsCaughtWithItsKindStatusAndLine) {
  const struct Case {
    const char* name;
    std::function<void()> work;
    EndingKind kind;
    int status;
    std::string message;
    std::string hostPath;
  } cases[] = {
      {"a launch", [] { throw platform::Launched(); }, EndingKind::Launched, 0, "", ""},
      {"Quit", [] { throw platform::Quit(); }, EndingKind::Quit, 0, "", ""},
      {"a refused file operation",
       [] { throw platform::FileFailure{ENOSPC, "Disk full", kBatchPath}; }, EndingKind::Failed,
       1, "Disk full", kBatchPath},
      {"a file failure without a path",
       [] { throw platform::FileFailure{ENOENT, "Path not found"}; }, EndingKind::Failed, 1,
       "Path not found", ""},
      {"SIGTERM", [] { throw platform::EndedBySignal(15); }, EndingKind::EndedBySignal, 143, "",
       ""},
      {"the terminal gone", [] { throw platform::HungUp(); }, EndingKind::HungUp, 129, "", ""},
      {"the first run", [] { throw platform::FirstRunDone("set"); }, EndingKind::FirstRunDone, 2,
       "set", ""},
      {"a refusal", [] { throw platform::Refused("altered"); }, EndingKind::Refused, 1,
       "altered", ""},
      {"a command done", [] { throw platform::CommandDone("changed"); }, EndingKind::Done, 0,
       "changed", ""},
      {"an error that is no ending", [] { throw std::runtime_error("broken"); },
       EndingKind::Failed, 1, "broken", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<platform::Ending> end = endingOf(c.work);
    // This has to be an ASSERT, because the lines below dereference the optional; a failure here
    // ends the test, so later rows do not run.
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->kind, c.kind);
    EXPECT_EQ(end->status, c.status);
    EXPECT_EQ(end->message, c.message);
    // The path travels apart from the message, which stays a bare "Disk full", so that each form
    // can place it differently. Rows without a path expect an empty string.
    EXPECT_EQ(end->hostPath, c.hostPath);
  }
}

TEST(WayOut, WorkThatReturnsHasNoEnding) {
  // Without this flag the test would also pass if endingOf never called its work.
  bool ran = false;
  // Plain return gives no value at all, which keeps it distinct from Quit, an Ending with status
  // 0.
  EXPECT_FALSE(endingOf([&] { ran = true; }).has_value());
  EXPECT_TRUE(ran);
}

// For a file failure with a path, Menu puts the path in brackets after the message, while the
// other two forms put program name and path before it. Without a path only Command still adds the
// program name. Endings with nothing to report give an empty line in all three forms.
TEST(WayOut, EachFormSaysTheEndingAsItsProgramAlwaysHas) {
  const platform::Ending failure = platform::FileFailure{ENOSPC, "Disk full", kBatchPath}.ending();
  const platform::Ending pathless = platform::FileFailure{ENOENT, "Path not found"}.ending();
  const platform::Ending refusal = platform::Refused("wrong owner password").ending();
  // Unlike the refusal above, this one carries the program name in every form, so the two kinds
  // must stay distinguishable in the Ending.
  const platform::Ending noTerminal = platform::TerminalRefused("TERM is not set").ending();
  // A std::string, since the expected lines below are joined with + and two character pointers
  // cannot be added.
  const std::string path = kBatchPath;
  const struct Case {
    const char* name;
    platform::Ending ending;
    std::string menu, passwordChange, command;
  } cases[] = {
      {"a file failure", failure, "Disk full (" + path + ")", "quill: " + path + ": Disk full",
       "quill: " + path + ": Disk full"},
      {"a file failure without a path", pathless, "Path not found", "Path not found",
       "quill: Path not found"},
      {"a refusal", refusal, "wrong owner password", "wrong owner password",
       "quill: wrong owner password"},
      {"no terminal", noTerminal, "quill: TERM is not set", "quill: TERM is not set",
       "quill: TERM is not set"},
      {"a launch", platform::Launched().ending(), "", "", ""},
      {"Quit", platform::Quit().ending(), "", "", ""},
      {"a signal", platform::EndedBySignal(15).ending(), "", "", ""},
      {"the terminal gone", platform::HungUp().ending(), "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(endingLine("quill", c.ending, LineForm::Menu), c.menu);
    EXPECT_EQ(endingLine("quill", c.ending, LineForm::PasswordChange), c.passwordChange);
    EXPECT_EQ(endingLine("quill", c.ending, LineForm::Command), c.command);
  }
  // The first run's lines stand as they are, after the menu's screen.
  EXPECT_EQ(endingLine("quillpw", platform::FirstRunDone("one\ntwo").ending(), LineForm::Menu),
            "one\ntwo");
}

}  // namespace
}  // namespace shell
