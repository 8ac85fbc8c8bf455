// End to end: the command lines of the three programs as a user types
// them (-h, -V, an unknown option named before the usage line), the menu
// started by hand telling how to run the batch file it wrote, and qlrpw,
// the start command under the name a login shell gives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/terminal_fixture.h"
#include "store/option_record.h"
#include "support/owner_area.h"
#include "support/records.h"
#include "support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHint = "QUILL.BAT written; start the menu with qlr to run programs from it";

class CommandLines : public InTerminal {
 protected:
  std::string run(const std::string& program, const std::string& arguments, int& status) {
    return runCommand(built(program) + " " + arguments + " </dev/null", &status);
  }
};

TEST_F(CommandLines, HelpVersionAndAnUnknownOptionAnswerAsUsersExpect) {
  for (const std::string program : {"quill", "quillpw", "qlr"}) {
    int status = -1;
    const std::string help = run(program, "--help", status);
    EXPECT_EQ(status, 0) << program;
    EXPECT_EQ(help.rfind("usage: " + program + " [-h | -V | ", 0), 0u) << help;
    EXPECT_EQ(run(program, "-h", status), help) << program;
    const std::string version = run(program, "--version", status);
    EXPECT_EQ(version, program + " " + QUILL_VERSION + "\n") << "the version of project()";
    EXPECT_EQ(run(program, "-V", status), version) << program;

    const std::string bogus = run(program, "--bogus", status);
    EXPECT_EQ(status, 1) << program;
    const std::string usage = help.substr(0, help.find('\n') + 1);
    EXPECT_EQ(bogus, program + ": unknown option '--bogus'\n" + usage);
  }
}

// Outside qlr nothing runs the batch file a launch wrote, so the menu says
// so after the terminal is restored; under qlr (its mark in the
// environment) it says nothing.
TEST_F(CommandLines, AMenuStartedByHandSaysHowToRunWhatItLaunched) {
  fs::create_directories(quill_);
  putQuillFile("QUILL.DAT", test_support::programRecord("^Tool").toBytes());
  for (const bool underQlr : {false, true}) {
    fs::remove(quill_ / "QUILL.BAT");
    InTerminal::start(built("quill"), Launch().in(quill_.string()).withEnv(
                                          underQlr ? "QUILL_STARTED_BY_QLR=1" : ""));
    press("p", "Tool");
    session().send("t");
    EXPECT_EQ(session().waitForExit(), 0);
    EXPECT_TRUE(fs::exists(quill_ / "QUILL.BAT"));
    const std::string screen = session().capture();
    EXPECT_EQ(screen.find(kHint) != std::string::npos, !underQlr) << screen;
  }
  // Quit writes the exit batch, which is nothing to run: no hint.
  InTerminal::start(built("quill"), Launch().in(quill_.string()));
  quit();
  EXPECT_EQ(session().capture().find(kHint), std::string::npos);
}

// qlr and the secured edition copied side by side, the owner password set,
// with qlrpw as a link to qlr.
class SecuredByName : public InTerminal {
 protected:
  void SetUp() override {
    InTerminal::SetUp();
    if (IsSkipped()) return;
    fs::create_directories(bin_);
    fs::create_directories(quill_);
    fs::copy_file(fs::path(QUILL_BUILD_DIR) / "qlr", bin_ / "qlr");
    test_support::copyWithOwnerPassword(fs::path(QUILL_BUILD_DIR) / "quillpw", bin_ / "quillpw",
                                        "owner");
    fs::create_symlink("qlr", bin_ / "qlrpw");
  }
  // The cycle started by command: the secured main menu (item 1 without a
  // hot key), Quit asks for the owner password, and Quit ends the cycle.
  void expectSecuredCycle(const std::string& command) {
    InTerminal::start(command);
    EXPECT_NE(session().capture().find("Programs Menu"), std::string::npos);
    press("q", "Enter Password Please");
    typeLine("owner");
    EXPECT_EQ(session().waitForExit(), 0) << command;
  }

  const fs::path bin_ = root_ / "bin";
};

TEST_F(SecuredByName, QlrpwRunsTheSecuredCycleAsALinkAndAsALoginShell) {
  expectSecuredCycle(quote((bin_ / "qlrpw").string()));
  // login starts a shell with a "-" before its name; Quit ends the cycle
  // and with it such a session.
  expectSecuredCycle("bash -c " + quote("exec -a -qlrpw " + quote((bin_ / "qlr").string())));
  // Under its own name the same qlr runs the basic cycle: it looks for the
  // basic edition, which is not beside it here.
  InTerminal::start(quote((bin_ / "qlr").string()), Launch().expecting("cannot start"));
}

}  // namespace
}  // namespace e2e
