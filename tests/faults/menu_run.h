// One run of the whole menu (basic edition) on the scripted host over given
// file services, for the tests that stop it part-way: the keys typed as a
// script of groups, the end it came to, and the next start of the menu,
// which puts right what the run left undone, up to its main menu.
#pragma once

#include <string>
#include <vector>

#include "edition/edition.h"
#include "platform/files.h"
#include "platform/files/host_files.h"
#include "platform/keys.h"
#include "platform/program_end.h"
#include "platform/scripted/scripted_host.h"
#include "shell/main_loop.h"
#include "store/option_record.h"
#include "support/records.h"
#include "support/temp_drive.h"

namespace faults {

// The files of \QUILL and their failure text, as every test here uses them.
using test_support::describe;
using test_support::FileMap;

// The script of one command: groups of keys, each typed after a short
// pause, so that the keyboard flushes at the start of a pass and of the
// programs list find nothing typed ahead. A group of NUL and a scan code is
// one extended key.
using Script = std::vector<std::string>;
inline const std::string kEndKey{'\0', static_cast<char>(platform::kEnd)};

inline void typeInto(platform::ScriptedHost& host, const Script& script) {
  for (const std::string& group : script) {
    host.idle(1);
    if (group.size() == 2 && group[0] == '\0') {
      host.key(group);
    } else {
      host.keys(group);
    }
  }
}

// The end of one run of the menu: status and message, or none when the
// script ran out with the menu waiting at the main menu.
struct RunResult {
  bool ended = false;
  platform::Ending end;
};

inline RunResult runMenuWith(platform::Files& files, const Script& script) {
  platform::ScriptedHost host(&files);
  host.setIdleAllowance(0);
  typeInto(host, script);
  shell::MenuState state(edition::basic());
  try {
    shell::runMenu(host, state);
  } catch (const platform::ProgramEnd& end) {
    return {true, end.ending()};
  } catch (const platform::ScriptExhausted&) {
  }
  return {};
}

// The next start of the menu on the drive, through the host's own files.
inline RunResult restartOn(const platform::DriveTable& drives, const std::string& quill) {
  platform::HostFiles files(drives, quill);
  return runMenuWith(files, {});
}
inline RunResult restartOn(const test_support::TempDrive& drive) {
  return restartOn(drive.table(), drive.quill());
}

// Page records for the drives of these tests; flags: the option flag and
// the pause flag.
inline std::string program(const std::string& title, const std::string& drive,
                           const std::string& path, const std::string& run,
                           const std::string& flags = "  ") {
  return store::OptionRecord{title,
                             drive,
                             path,
                             run,
                             flags.substr(0, 1),
                             flags.substr(1, 1),
                             test_support::blanks(8)}
      .toBytes();
}
inline std::string link(const std::string& title) {
  return test_support::linkRecord(title, test_support::blanks(8)).toBytes();
}

}  // namespace faults
