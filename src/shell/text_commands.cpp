// Export and import as commands of the menu programs: the owner's gate on
// the terminal (secured edition only), then the work on the files of the
// drive the program was started on, without the full screen, under the
// change lock. A text with wrong lines is reported line by line and
// nothing is written; a refused file operation is reported with its host
// path. Whatever ends a command is said as the menu's endings are
// (way_out.h), each line after the program's name.
#include "shell/text_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

#include "maintenance/change_lock.h"
#include "maintenance/move_intent.h"
#include "maintenance/page_import.h"
#include "menu_text/menu_transfer.h"
#include "platform/exit_status.h"
#include "platform/file_failure.h"
#include "platform/files/named_files.h"
#include "platform/program_end.h"
#include "platform/terminal/terminal_host.h"
#include "shell/access_rules.h"
#include "shell/way_out.h"

namespace shell {
namespace {

constexpr size_t kLargestText = 64 * 1024 * 1024;
constexpr size_t kWrongLinesShown = 20;

int said(const edition::Edition& edition, const platform::Ending& ending) {
  return sayEnding(edition.programName, ending, LineForm::Command);
}

int refused(const edition::Edition& edition, const std::string& why) {
  return said(edition, platform::Refused(why).ending());
}

// The owner's gate: the secured edition takes the terminal for the moment
// of the prompt and gives it back before the command goes on. Nothing when
// the command may go on, else how it ends: refused, or as a run on the
// terminal ends (a signal, the terminal gone, a refused file operation).
std::optional<platform::Ending> gateEnding(const edition::Edition& edition, std::string_view what) {
  if (!edition.secured) return std::nullopt;
  std::string error;
  auto host = platform::openTerminalHost(error, edition.ownExecutable, edition.ctrlZStops);
  if (!host)
    return platform::TerminalRefused(error + " (the owner password is asked for on the terminal)")
        .ending();
  std::string refusal;
  std::optional<platform::Ending> end =
      endingOf([&] { refusal = ownerRefusesCommand(*host, edition, what); });
  host->shutdown();
  if (!end && !refusal.empty()) end = platform::Refused(refusal).ending();
  return end;
}

// Runs work on the files of the working directory's drive; what ended it
// when it did not return (a refused file operation, with its host path; a
// change lock it could not have).
template <typename Work>
std::optional<platform::Ending> onWorkingFiles(const edition::Edition& edition, Work work) {
  return endingOf([&] {
    auto files = platform::openWorkingFiles(edition.ownExecutable);
    work(*files);
  });
}

// An import changes the pages, so it holds the change lock as Edit, Add,
// Delete and Move do; taking it finishes a Move or an import a killed run
// left, whose records would otherwise land in the imported pages. A drive
// without \QUILL gets the folder first, as qlr's first use makes it (the
// help document stays qlr's to copy).
menu_text::ImportReport importUnderTheChangeLock(platform::Files& files,
                                                 const std::vector<menu_text::PageBytes>& pages) {
  if (!files.findFirst("\\QUILL")) files.makeDirectory("\\QUILL");
  const maintenance::ChangeLock lock(files);
  if (!lock.held()) throw platform::Refused(lock.refusal());
  return maintenance::importPages(files, pages);
}

// A user who may only read the drive cannot open the lock file for
// writing: the lock's own file cannot be made, for want of permission...
bool lockRefusedToReader(platform::Files& files, const platform::FileFailure& failure) {
  const bool permission =
      failure.error == EACCES || failure.error == EPERM || failure.error == EROFS;
  return permission && failure.hostPath == files.hostPath(maintenance::kChangeLockName);
}

// ...or it stands, and this user may not write it.
bool lockFileReadOnly(platform::Files& files) {
  return files.findFirst(maintenance::kChangeLockName) &&
         !files.mayReplace(maintenance::kChangeLockName);
}

// A Move's parked sub-page or an intent: a change stands half done.
bool changeHalfDone(platform::Files& files) {
  return files.isFile(maintenance::kIntentName) || files.isFile(maintenance::kParkingName);
}

// Export reads every page under the change lock, so that it never reads a
// page set in the middle of a change: taking it finishes a Move or an
// import left unfinished first. A user who may only read the drive, who
// cannot take it, reads without it, but only when no change stands half
// done.
std::string exportUnderTheChangeLock(platform::Files& files) {
  if (!files.findFirst("\\QUILL")) return menu_text::exportMenus(files);  // says what is missing
  std::optional<maintenance::ChangeLock> lock;
  try {
    lock.emplace(files);
  } catch (const platform::FileFailure& failure) {
    if (!lockRefusedToReader(files, failure)) throw;
  }
  const bool held = lock && lock->held();
  if (lock && !held &&
      (lock->refusal() != maintenance::kChangedElsewhere || !lockFileReadOnly(files)))
    throw platform::Refused(lock->refusal());
  if (!held && changeHalfDone(files)) throw platform::Refused(maintenance::kChangedElsewhere);
  return menu_text::exportMenus(files);
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

void reportImport(const menu_text::ImportReport& report) {
  if (report.replaced.empty() && report.created.empty()) {
    std::printf("Nothing imported: the text names no page.\n");
    return;
  }
  std::string line = "Imported";
  if (!report.replaced.empty())
    line += " " + joined(report.replaced) + " (the old pages kept as .bak)";
  if (!report.created.empty())
    line += std::string(report.replaced.empty() ? " " : "; made ") + joined(report.created);
  std::printf("%s.\n", line.c_str());
}

// The lines wrong as text and those the form would refuse, as one list.
std::vector<menu_text::TextError> inLineOrder(std::vector<menu_text::TextError> errors,
                                              const std::vector<menu_text::TextError>& refused) {
  errors.insert(errors.end(), refused.begin(), refused.end());
  std::stable_sort(errors.begin(), errors.end(),
                   [](const auto& a, const auto& b) { return a.line < b.line; });
  return errors;
}

int reportWrongLines(const edition::Edition& edition, const std::string& file,
                     const std::vector<menu_text::TextError>& errors) {
  for (size_t i = 0; i < errors.size() && i < kWrongLinesShown; ++i)
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), errors[i].line, errors[i].what.c_str());
  if (errors.size() > kWrongLinesShown)
    std::fprintf(stderr, "%s: and %zu more wrong lines\n", file.c_str(),
                 errors.size() - kWrongLinesShown);
  return refused(edition, file + " has wrong lines; nothing was written");
}

}  // namespace

int exportCommand(const edition::Edition& edition, const std::optional<std::string>& file) {
  if (const auto end = gateEnding(edition, "export the menus")) return said(edition, *end);
  std::string text;
  if (const auto end = onWorkingFiles(
          edition, [&](platform::Files& files) { text = exportUnderTheChangeLock(files); }))
    return said(edition, *end);
  std::string error;
  const std::string to = file.value_or(std::string(platform::kStandardStream));
  return platform::writeNamedFile(to, text, error) ? platform::kSuccessStatus
                                                   : refused(edition, error);
}

int importCommand(const edition::Edition& edition, const std::optional<std::string>& file) {
  if (const auto end = gateEnding(edition, "import menus")) return said(edition, *end);
  const std::string from = file.value_or(std::string(platform::kStandardStream));
  std::string text, error;
  if (!platform::readNamedFile(from, kLargestText, text, error)) return refused(edition, error);
  const menu_text::ParsedMenus parsed = menu_text::parseMenusText(text);
  if (!parsed.errors.empty() || !parsed.refused.empty())
    return reportWrongLines(edition, from, inLineOrder(parsed.errors, parsed.refused));
  menu_text::ImportReport report;
  if (const auto end = onWorkingFiles(edition, [&](platform::Files& files) {
        report = importUnderTheChangeLock(files, parsed.pages);
      }))
    return said(edition, *end);
  reportImport(report);
  return platform::kSuccessStatus;
}

}  // namespace shell
