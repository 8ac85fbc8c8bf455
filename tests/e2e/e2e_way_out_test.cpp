// End to end on a pseudo-terminal: a file operation the host refused that
// no command catches ends the run by the program's one way out, like
// every other ending: the terminal given back by the program itself (not
// by the crash handler, which would end it by SIGABRT), then the failure's
// line with its path, and status 1.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/pty_fixture.h"

namespace e2e {
namespace {

TEST_F(OnPty, AFileFailureNoCommandCatchesEndsByTheWayOut) {
  PtyOptions options = optionsFor("quill");
  options.argv = {UNCAUGHT_FAILURE_PROGRAM};
  pty_ = std::make_unique<PtyJob>(options);
  ASSERT_TRUE(pty_->started());
  ASSERT_TRUE(pty_->waitFor("] ORB [")) << pty_->output();
  ASSERT_TRUE(raw(pty_->modes()));
  pty_->mark();
  pty_->type("x");
  EXPECT_EQ(pty_->waitForExit().status, 1) << pty_->sinceMark();
  const std::string after = pty_->sinceMark();
  const size_t left = after.find(kLeaveFullScreen);
  ASSERT_NE(left, std::string::npos) << after;
  EXPECT_NE(after.find("Disk full (/nowhere/QUILL/QUILL.BAT)\r\n", left), std::string::npos)
      << after;
  EXPECT_TRUE(sameModes(pty_->modes(), pty_->initialModes()));
}

}  // namespace
}  // namespace e2e
