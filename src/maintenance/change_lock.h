// One menu changes a drive's pages at a time: Edit, Add, Delete and Move
// hold an advisory lock on a file in \QUILL for the whole command. Another
// menu finds it held and leaves its command; a holder that dies lets the
// lock go with it, so nothing ever needs cleaning up.
#pragma once

#include <string>

#include "platform/files.h"
#include "platform/open_file.h"

namespace maintenance {

inline constexpr const char* kChangeLockName = "\\QUILL\\QUILL.LCK";
// What a command that finds the lock held is told.
inline constexpr const char* kChangedElsewhere = "The menu is being changed in another window.";

// Held, it also stands for whole pages: taking it finishes a Move or an
// import that a killed or refused run left, before the holder reads or
// writes a page. A drive on which one page name stands for two files (see
// name_clashes.h) is not taken at all: nothing is finished or changed there.
class ChangeLock {
 public:
  explicit ChangeLock(platform::Files& files);

  // False when another menu is changing the pages, or a name clashes.
  bool held() const { return lock_.held(); }
  // What the command is told when the lock is not held: kChangedElsewhere,
  // or the files that stand for one page; empty when held.
  const std::string& refusal() const { return refusal_; }

 private:
  platform::HeldLock lock_;
  std::string refusal_;
};

// At the start of the menu: the temporaries a killed run left in \QUILL
// are removed, and a Move or an import left unfinished is finished, unless
// another menu is changing the pages (its change may be the one under way)
// or a page name stands for two files (the change stays as it is until one
// is kept). That refusal, for the menu to show; empty otherwise.
std::string tidyUpAtStart(platform::Files& files);

}  // namespace maintenance
