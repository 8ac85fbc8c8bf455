// Tests of qlr's command line and the places it looks for its companions.
#include "qlr/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlr {
namespace {

// Checks how qlr turns its name and arguments into an action, and how it builds the paths of the
// menu program and help file. The parser takes the name apart from the arguments, because either
// can choose the secured cycle. The results are compared whole, error text included, and the path
// functions are given plain strings, so no files are needed.
TEST(CommandLineTest, ArgumentsChooseTheEditionOrAnAnswer) {
  struct Case {
    std::vector<std::string_view> args;
    CommandLine expected;
  };
  // A refused command line does not keep an earlier --secured: "--secured extra" yields Usage with
  // the secured flag false.
  const std::vector<Case> cases = {
      {{}, {Action::Run, false, ""}},
      {{"--secured"}, {Action::Run, true, ""}},
      {{"--help"}, {Action::Help, false, ""}},
      {{"-h"}, {Action::Help, false, ""}},
      {{"--version"}, {Action::Version, false, ""}},
      {{"-V"}, {Action::Version, false, ""}},
      {{"--bogus"}, {Action::Usage, false, "unknown option '--bogus'"}},
      {{"secured"}, {Action::Usage, false, "unexpected argument 'secured'"}},
      {{"--secured", "--secured"},
       {Action::Usage, false, "one option at a time: '--secured' after '--secured'"}},
      {{"--secured", "extra"}, {Action::Usage, false, "unexpected argument 'extra'"}},
      {{"--secured=yes"}, {Action::Usage, false, "option '--secured' takes no value"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseCommandLine("/usr/bin/qlr", c.args), c.expected) << testing::PrintToString(c.args);
  }
}

// A login shell gets no arguments, only its name: qlrpw (a link to qlr),
// or -qlrpw as login starts it, runs the secured cycle.
TEST(CommandLineTest, TheNameQlrpwChoosesTheSecuredCycle) {
  // Only the last part of the path counts, and it must match in full: qlrpwx and a directory named
  // qlrpw choose nothing. The flag set by the name survives help and usage errors, unlike one set
  // by --secured.
  const struct Case {
    std::string_view argv0;
    std::vector<std::string_view> args;
    CommandLine expected;
  } cases[] = {
      {"qlrpw", {}, {Action::Run, true, ""}},
      {"/usr/bin/qlrpw", {}, {Action::Run, true, ""}},
      {"-qlrpw", {}, {Action::Run, true, ""}},
      {"qlrpw", {"--secured"}, {Action::Run, true, ""}},
      {"qlrpw", {"-h"}, {Action::Help, true, ""}},
      {"-qlrpw", {"-c", "sh"}, {Action::Usage, true, "unknown option '-c'"}},  // no commands run
      {"qlr", {}, {Action::Run, false, ""}},
      {"-qlr", {}, {Action::Run, false, ""}},
      {"qlrpwx", {}, {Action::Run, false, ""}},
      {"/opt/qlrpw/bin/qlr", {}, {Action::Run, false, ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseCommandLine(c.argv0, c.args), c.expected) << c.argv0;
  EXPECT_EQ(invokedName("-qlrpw"), "qlrpw");
  EXPECT_EQ(invokedName("/usr/local/bin/qlr"), "qlr");
  EXPECT_EQ(usageLine("qlr"), "usage: qlr [-h | -V | --secured]");
}

TEST(CommandLineTest, CompanionsAreLookedForBesideQlrFirst) {
  EXPECT_EQ(menuProgramPath("/opt/q/bin", false), "/opt/q/bin/quill");
  EXPECT_EQ(menuProgramPath("/opt/q/bin", true), "/opt/q/bin/quillpw");
  // The list is in order of preference, and the ".." stays in the path as written.
  EXPECT_EQ(helpSourcesFor("/opt/q/bin", "/usr/share"),
            (std::vector<std::string>{"/opt/q/bin/QUILL.HLP", "/opt/q/bin/../share/quill/QUILL.HLP",
                                      "/usr/share/quill/QUILL.HLP"}));
}

}  // namespace
}  // namespace qlr
