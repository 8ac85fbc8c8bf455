// Tests of qlr's command line and the places it looks for its companions.
#include "qlr/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlr {
namespace {

TEST(CommandLineTest, ArgumentsChooseTheEditionOrAnAnswer) {
  struct Case {
    std::vector<std::string_view> args;
    CommandLine expected;
  };
  const std::vector<Case> cases = {
      {{}, {Action::Run, false}},
      {{"--secured"}, {Action::Run, true}},
      {{"--help"}, {Action::Help, false}},
      {{"--version"}, {Action::Version, false}},
      {{"--bogus"}, {Action::Usage, false}},
      {{"secured"}, {Action::Usage, false}},
      {{"--secured", "--secured"}, {Action::Usage, false}},
      {{"--secured", "extra"}, {Action::Usage, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseCommandLine(c.args), c.expected) << testing::PrintToString(c.args);
  }
}

TEST(CommandLineTest, CompanionsAreLookedForBesideQlrFirst) {
  EXPECT_EQ(menuProgramPath("/opt/q/bin", false), "/opt/q/bin/quill");
  EXPECT_EQ(menuProgramPath("/opt/q/bin", true), "/opt/q/bin/quillpw");
  EXPECT_EQ(helpSourcesFor("/opt/q/bin", "/usr/share"),
            (std::vector<std::string>{"/opt/q/bin/QUILL.HLP", "/opt/q/bin/../share/quill/QUILL.HLP",
                                      "/usr/share/quill/QUILL.HLP"}));
}

}  // namespace
}  // namespace qlr
