// The sub-page file of a new page link: created empty under a handle of its
// own when missing (an existing one is left untouched), then reported in a
// small window that stays until the screen is redrawn. The open page and
// the working copy are not touched.
#include "editor/sub_page_file.h"

#include "platform/open_file.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "screen/windows.h"
#include "store/page_store.h"

namespace editor {

void openSubPageFile(platform::Host& host, const std::string& extension) {
  platform::Files& files = host.files();
  const std::string name = store::pageFileName(extension);
  platform::OpenFile created;  // closed after the report, as it goes
  std::string message = "  EXISTS!";
  if (!screen::fileExists(files, name)) {
    message = " now open!";
    created = platform::OpenFile::create(files, name);  // length 0: nothing is written into it
  }
  const std::string text = "PAGE " + extension + message;
  constexpr screen::Rect kReport{7, 40, 9, 61};
  constexpr screen::Colours kReportText{screen::Colour::LightGrey, screen::Colour::Brown};
  screen::drawWindow(host.video(), kReport, screen::Frame::Double, kReportText, "");
  screen::printAt(host.console(), 8, 42, kReportText, text);
  screen::dropShadow(host.video(), screen::shadowOf(kReport));
}

}  // namespace editor
