// The help window of the secured edition: the frame style with the black
// shadow built in, drawn over the dark shadow, and the secured edition's
// error sound; the help needs no password.
#include <gtest/gtest.h>

#include "help/help_viewer.h"
#include "help_fixture.h"

namespace help {
namespace {

TEST(SecuredHelpViewer, WindowHasTheBlackShadowAndTheSecuredErrorSound) {
  help_test::TempDrive drive;
  drive.putHelp(help_test::numberedDocument(120));
  help_test::WatchingHost host(&drive.files());
  host.extended(72);  // Up at the top
  host.key("\x1b");
  showHelpDocument(host);
  const platform::VideoMemory& video = host.video();
  for (int row = 4; row <= 19; ++row) EXPECT_EQ(video.attrAt(row, 3), 0x00) << "row " << row;
  for (int column = 3; column <= 75; ++column)
    EXPECT_EQ(video.attrAt(20, column), 0x00) << "column " << column;
  EXPECT_EQ(video.attrAt(20, 76), 0x08);
  EXPECT_EQ(video.attrAt(3, 3), 0x07);
  EXPECT_EQ(video.charAt(3, 4), 0xC9);
  EXPECT_EQ(host.rowText(4, 5, 12), "Line 001");
  ASSERT_EQ(host.sounds.size(), 1u);
  EXPECT_EQ(host.sounds[0],
            (std::vector<platform::Tone>{{1000, 55}, {1500, 55}, {600, 55}}));
}

}  // namespace
}  // namespace help
