// The menu parameters form of the secured edition on a scripted console:
// the PassWord line and the taller window, the password stored scrambled
// and shown masked, a cleared entry's plain blanks, and the Edit command's
// question inside the taller form.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/menu_parameters_form.h"
#include "platform/host_files.h"
#include "platform/keys.h"
#include "platform/scripted_host.h"
#include "screen/screen_planes.h"
#include "store/maintenance.h"
#include "store/page_store.h"
#include "store/scramble.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

std::string blanks(size_t n) { return std::string(n, ' '); }
std::string padded(const std::string& text, size_t width) {
  return text + blanks(width - text.size());
}
// A visible form of bytes for failure messages.
std::string shown(const std::string& bytes) {
  std::string text = "\"";
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    text += b >= 32 && b < 127 ? std::string(1, c) : "\\" + std::to_string(b);
  }
  return text + "\"";
}
// The eight stored bytes of a password typed as plain, each code shifted
// by the scramble constant, the blank padding too.
std::string storedPassword(const std::string& plain) {
  std::string bytes;
  for (char c : padded(plain, 8))
    bytes += static_cast<char>(static_cast<unsigned char>(c) + store::scrambleConstant);
  return bytes;
}

store::OptionRecord programEntry(const std::string& title = "^Editor",
                                 const std::string& password = "pw") {
  return {padded(title, 26), "C", padded("TOOLS", 32), padded("ED.EXE", 32), "Y", "y",
          storedPassword(password)};
}

std::string pageOf(const std::vector<store::OptionRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += r.toBytes();
  return bytes;
}

// A scripted host that keeps a copy of the screen each time the program
// waits for a key; a test puts idle(1) into the script where it looks.
class WatchingHost : public platform::ScriptedHost {
 public:
  explicit WatchingHost(platform::Files* files) : ScriptedHost(files) { setIdleAllowance(0); }
  void waitForKey(int maxMs) override {
    waits.push_back(video());
    ScriptedHost::waitForKey(maxMs);
  }
  std::vector<platform::VideoMemory> waits;
};

std::string textAt(const platform::VideoMemory& video, int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column)
    text += static_cast<char>(video.charAt(row, column));
  return text;
}

// Script pieces: a field replaced by the text, or kept with Enter.
void replaceWith(platform::ScriptedHost& host, const std::string& text) {
  host.key("\x19");  // Ctrl+Y blanks the field first
  host.keys(text);
  host.key("\r");
}
void keep(platform::ScriptedHost& host, int fields = 1) {
  for (int i = 0; i < fields; ++i) host.key("\r");
}

class SecuredFormTest : public ::testing::Test {
 protected:
  SecuredFormTest() {
    std::string pattern = "/tmp/quill-secform-XXXXXX";
    base_ = fs::canonical(::mkdtemp(pattern.data())).string();
    fs::create_directory(quill());
    files_ = std::make_unique<platform::HostFiles>(platform::DriveTable({{'C', base_}}), quill());
    freshHost();
  }
  ~SecuredFormTest() override {
    host_.reset();
    files_.reset();
    fs::remove_all(base_);
  }

  std::string quill() const { return base_ + "/QUILL"; }
  WatchingHost& host() { return *host_; }
  WatchingHost& freshHost() {
    host_ = std::make_unique<WatchingHost>(files_.get());
    return *host_;
  }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(quill() + "/" + name, std::ios::binary) << bytes;
  }
  std::string contents(const std::string& name) const {
    std::ifstream in(quill() + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Runs the form on the working copy; the whole script must be used.
  void runForm(bool pageLinksAllowed = true) {
    try {
      editMenuParameters(host(), page_, pageLinksAllowed);
    } catch (const platform::ScriptExhausted&) {
      FAIL() << "the form waited for more keys than the script had";
    }
    EXPECT_TRUE(host().scriptDone()) << "the form ended before the script did";
  }
  // The form as drawn, before its first key: it stops at the title field.
  const platform::VideoMemory& formAsDrawn() {
    freshHost();
    try {
      editMenuParameters(host(), page_, true);
    } catch (const platform::ScriptExhausted&) {
    }
    return host().video();
  }

  std::string base_;
  std::unique_ptr<platform::HostFiles> files_;
  std::unique_ptr<WatchingHost> host_;
  store::PageState page_;
};

TEST_F(SecuredFormTest, SecuredGeometryOfTheForm) {
  page_.working = programEntry("^Editor", "abc");
  keep(host(), 7);
  runForm();
  EXPECT_EQ(page_.working.password, storedPassword("abc")) << "kept as it was";
  const auto framed = [](std::vector<std::pair<int, std::string>> texts) {
    std::string row = "\xba" + blanks(59) + "\xba";
    for (const auto& [column, text] : texts)
      row.replace(static_cast<size_t>(column - 10), text.size(), text);
    return row;
  };
  const std::string line(59, '\xcd');
  const std::string title = "] Menu Parameters [";
  const std::vector<std::string> expected = {
      "\xc9\xcd\xcd" + title + std::string(38, '\xcd') + "\xbb",
      framed({}),
      framed({{12, "Program Title    : "}, {32, padded("^Editor", 26)}}),
      framed({{12, "Drive Spec       : "}, {32, "C"}}),
      framed({{12, "Path Spec        : "}, {32, padded("TOOLS", 32)}}),
      framed({{12, "Program Run Name : "}, {32, padded("ED.EXE", 32)}}),
      framed({{12, "Program Option   : "}, {32, "Y"}}),
      framed({{12, "Pause Option     : "}, {32, "y"}}),
      framed({{12, "PassWord         : "}, {32, "***     "}}),
      framed({}),
      framed({}),
      "\xcc" + line + "\xb9",
      framed({{14, "Press Q or q to EXIT without saving options."}}),
      framed({{14, "Press Y or y to continue EDITING options."}}),
      framed({{14, "Press S or s key to SAVE options."}}),
      "\xc8" + line + "\xbc",
  };
  for (int row = 3; row <= 18; ++row)
    EXPECT_EQ(host().rowText(row, 10, 70), expected[static_cast<size_t>(row - 3)]) << "row " << row;
  EXPECT_EQ(host().rowText(19, 10, 70), blanks(61)) << "nothing below the window";

  // W window 0 on 2, V an edited value 1 on 2, S shadow, . the screen behind.
  const screen_test::Legend legend{{0x20, 'W'}, {0x21, 'V'}, {0x08, 'S'}, {0x07, '.'}};
  const auto windowRow = [](int valueWidth, char shadow) {
    std::string row = std::string(1, shadow) + std::string(61, 'W') + ".";
    row.replace(23, static_cast<size_t>(valueWidth), static_cast<size_t>(valueWidth), 'V');
    return row;
  };
  std::vector<std::string> attrs;
  attrs.push_back(std::string(63, '.'));              // row 2
  attrs.push_back("." + std::string(61, 'W') + ".");  // row 3
  attrs.push_back(windowRow(0, 'S'));                 // row 4
  for (int width : {26, 1, 32, 32, 1, 1, 8}) attrs.push_back(windowRow(width, 'S'));
  for (int row = 12; row <= 18; ++row) attrs.push_back(windowRow(0, 'S'));
  attrs.push_back(std::string(61, 'S') + "..");       // row 19
  attrs.push_back(std::string(63, '.'));              // row 20
  std::string plane;
  for (const auto& row : attrs) plane += row + '\n';
  EXPECT_EQ(screen_test::attrPlane(host().video(), 2, 9, 20, 71, legend), plane);
}

TEST_F(SecuredFormTest, PasswordLineAsDrawnShowsStarsUpToTheLastCharacter) {
  const struct Case {
    std::string stored;  // the field as the page file holds it
    std::string shown;
  } cases[] = {
      {storedPassword("abc"), "***     "},
      {storedPassword("a b"), "***     "},
      {storedPassword(" x"), "**      "},
      {storedPassword("abcdefgh"), "********"},
      {storedPassword(""), blanks(8)},
      {blanks(8), blanks(8)},  // a cleared entry's plain blanks
  };
  for (const auto& c : cases) {
    page_.working = programEntry();
    page_.working.password = c.stored;
    const platform::VideoMemory& video = formAsDrawn();
    EXPECT_EQ(textAt(video, 11, 12, 30), "PassWord         : ") << shown(c.stored);
    EXPECT_EQ(textAt(video, 11, 32, 39), c.shown) << shown(c.stored);
    EXPECT_EQ(video.attrAt(11, 32), 0x20) << shown(c.stored);
  }
}

TEST_F(SecuredFormTest, PasswordIsStoredScrambledWithItsPadding) {
  const struct Case {
    std::string name;
    std::string before;  // plain password before the form
    std::string typed;   // replaces the field; "\r" alone keeps it
    std::string plain;   // what is stored, before scrambling
  } cases[] = {
      {"abc typed", "", "abc", "abc"},
      {"kept with Enter", "Secret1", "\r", "Secret1"},
      {"eight characters", "", "abcdefgh", "abcdefgh"},
      {"blanked", "pw", "", ""},
      {"a blank first", "", " x", " x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshHost();
    page_.working = programEntry("^Editor", c.before);
    keep(host(), 6);
    if (c.typed == "\r") {
      keep(host());
    } else {
      replaceWith(host(), c.typed);
    }
    runForm();
    EXPECT_EQ(page_.working.password, storedPassword(c.plain)) << shown(page_.working.password);
    EXPECT_EQ(host().rowText(11, 32, 39), screen_test::rep("*", static_cast<int>(
                                              store::trimRight(c.plain).size())) +
                                              blanks(8 - store::trimRight(c.plain).size()));
    EXPECT_EQ(host().video().attrAt(11, 32), 0x21) << "shown again as an edited value";
  }
}

TEST_F(SecuredFormTest, TypedPasswordIsNeverShownInTheClear) {
  page_.working = programEntry("^Editor", "");
  keep(host(), 6);
  host().key("\x19");
  host().keys("abc");
  host().idle(1);  // look while the password is being typed
  host().key("\r");
  runForm();
  ASSERT_FALSE(host().waits.empty());
  EXPECT_EQ(textAt(host().waits.back(), 11, 32, 39), "***     ");
}

TEST_F(SecuredFormTest, PageLinkStillTakesAPassword) {
  page_.working = programEntry();
  page_.linkPosition = 7;
  page_.pageExtension = "DAT";
  keep(host());
  replaceWith(host(), "P");
  replaceWith(host(), "lnk");
  runForm();
  EXPECT_EQ(page_.working.driveSpec, "P");
  EXPECT_EQ(page_.working.password, storedPassword("lnk"));
  EXPECT_TRUE(fs::exists(quill() + "/QUILL.007"));
}

TEST_F(SecuredFormTest, StarStoresEightPlainBlanksAndAsksNoPassword) {
  page_.working = programEntry("^Editor", "secret");
  keep(host());
  replaceWith(host(), "*");
  runForm();
  const store::OptionRecord& r = page_.working;
  EXPECT_EQ(r.driveSpec, "*");
  EXPECT_EQ(r.programTitle, blanks(26));
  EXPECT_EQ(r.password, blanks(8)) << "plain, not scrambled: " << shown(r.password);
  EXPECT_EQ(host().rowText(15, 14, 57), "Press Q or q to EXIT without saving options.");

  // The next edit of the entry shows an empty password.
  EXPECT_EQ(textAt(formAsDrawn(), 11, 32, 39), blanks(8));
}

// Edit and Add in this edition: the question after the form stands on row
// 13, and S writes the password scrambled; Q writes nothing.
TEST_F(SecuredFormTest, EditCommandAsksOnRowThirteenAndWritesTheScrambledPassword) {
  const store::OptionRecord alpha = programEntry("^Alpha", "old");
  const store::OptionRecord link{padded("^Beta", 26), "P", blanks(32), blanks(32), " ", " ",
                                 storedPassword("lk")};
  const store::OptionRecord one = programEntry("^One", "");
  const std::string main = pageOf({alpha, link});
  const std::string sub = pageOf({one});
  const struct Case {
    std::string name;
    bool add;
    std::vector<std::string> pick;  // keys up to the form, each after a pause
    std::string answer;
    std::string file;
    std::string written;  // the page as it reads afterwards
  } cases[] = {
      {"edit on the main page, S", false, {"a"}, "s", "QUILL.DAT",
       pageOf({programEntry("^Alpha", "new"), link})},
      {"edit on the main page, Q", false, {"a"}, "q", "QUILL.DAT", main},
      {"edit inside a sub-page, S", false, {"b", "P", "o"}, "S", "QUILL.002",
       pageOf({programEntry("^One", "new")})},
      {"add on the main page, S", true, {std::string{'\0', static_cast<char>(platform::kEnd)}, "\r"},
       "s", "QUILL.DAT", main + programEntry("^Alpha", "new").toBytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put("QUILL.DAT", main);
    put("QUILL.002", sub);
    freshHost();
    for (const std::string& k : c.pick) {
      host().idle(1);
      host().key(k);
    }
    if (c.add) {
      host().keys("^Alpha\rC\rTOOLS\rED.EXE\rY\ry\r");
    } else {
      keep(host(), 6);
    }
    replaceWith(host(), "new");
    host().idle(1);  // look at the question
    host().key(c.answer);
    store::PageState page;
    screen::ItemTexts items;
    screen::ScreenBuffer buffer;
    bool addMode = c.add, deleteMode = false;
    store::MaintenanceContext context{host(), page, items, buffer, addMode, deleteMode};
    try {
      store::editMainPage(context);
    } catch (const platform::ScriptExhausted&) {
      ADD_FAILURE() << "the command waited for more keys than the script had";
    }
    EXPECT_TRUE(host().scriptDone());
    ASSERT_FALSE(host().waits.empty());
    const platform::VideoMemory& question = host().waits.back();
    EXPECT_EQ(textAt(question, 13, 24, 51), "Do you wish to continue? [ ]");
    EXPECT_EQ(question.attrAt(13, 24), 0x20);
    EXPECT_EQ(textAt(question, 11, 12, 30), "PassWord         : ");
    EXPECT_EQ(textAt(question, 11, 32, 39), "***     ") << "the PassWord line is not covered";
    EXPECT_EQ(contents(c.file), c.written) << shown(contents(c.file));
  }
}

}  // namespace
}  // namespace editor
