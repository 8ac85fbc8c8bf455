// Characters the code page lacks (CJK, emoji), wherever keys are read: each
// run of them sounds the error tones once and changes nothing; the letters
// around the run are taken as ever.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "editor/field_editor.h"
#include "platform/scripted/scripted_host.h"
#include "screen/palette.h"
#include "screen/text_output.h"
#include "shell/password_lines.h"
#include "shell/password_prompt.h"
#include "shell/run_options.h"

namespace shell {
namespace {

const screen::ErrorSound& kSound = edition::secured().errorSound;

struct Reader {
  const char* name;
  std::function<std::string(platform::Host&)> read;  // the text it was given
};

const std::vector<Reader> kReaders = {
    {"form field",
     [](platform::Host& host) {
       std::string text(8, ' ');
       editor::editField(host, text, 32, 5, screen::kPlainText);
       return text.substr(0, text.find(' '));
     }},
    {"option line",
     [](platform::Host& host) {
       return editOptionLine(host, 12, 20, 40, screen::kPlainText, kSound);
     }},
    {"owner prompt",
     [](platform::Host& host) {
       std::string entered;
       askPassword(host, entered);
       return entered;
     }},
    {"password line", [](platform::Host& host) { return readPasswordLine(host, kSound); }},
};

TEST(RefusedCharacters, ARunSoundsTheErrorTonesOnceAndChangesNothing) {
  const std::vector<platform::Tone> tones = screen::errorToneList(kSound);
  const struct Case {
    const char* what;
    int refusedBetween;  // characters outside the code page between a and b
    size_t sounds;
  } cases[] = {{"none", 0, 0}, {"one", 1, 1}, {"a pasted run", 5, 1}};
  for (const Reader& reader : kReaders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(reader.name) + ", " + c.what);
      platform::ScriptedHost host;
      host.setRefusalTones(tones);
      host.key("a");
      for (int i = 0; i < c.refusedBetween; ++i) host.refusedCharacter();
      host.key("b");
      host.key("\r");
      EXPECT_EQ(reader.read(host), "ab");
      EXPECT_EQ(host.sounds, std::vector<std::vector<platform::Tone>>(c.sounds, tones));
    }
  }
}

// Two runs apart are two refusals, each once.
TEST(RefusedCharacters, EachRunApartIsRefusedOnce) {
  const std::vector<platform::Tone> tones = screen::errorToneList(kSound);
  platform::ScriptedHost host;
  host.setRefusalTones(tones);
  for (int run = 0; run < 2; ++run) {
    host.refusedCharacter();
    host.refusedCharacter();
    host.key("x");
  }
  host.key("\r");
  EXPECT_EQ(readPasswordLine(host, kSound), "xx");
  EXPECT_EQ(host.sounds, std::vector<std::vector<platform::Tone>>(2, tones));
}

}  // namespace
}  // namespace shell
