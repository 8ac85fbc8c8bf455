// The temporary files of the menu and of qlr: one recognisable name beside
// the file they will replace (".QUILL.BAT.quill-tmp-Ab12Cd"), each held
// under an advisory lock by the process writing it, so that a later run can
// tell a leftover of a killed writer from a file still being written.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// True for a name (no folder) of the temporaries' pattern: "." + a target
// name + ".quill-tmp-" + six letters or digits.
bool isTemporaryName(std::string_view name);

// Creates a new temporary for target in the host folder dir (a real path:
// the temporary is made through no symbolic link), with mode less the
// umask, open for reading and writing and locked by this process until its
// descriptor is closed; path receives its host path. The descriptor, or -1
// with errno set.
int createTemporary(const std::string& dir, std::string_view target, std::string& path,
                    mode_t mode = 0644);

// Renames from to to, never replacing a file at to: 0, or -1 with errno
// set (EEXIST when to is there). Gives a finished temporary its name.
int renameNoReplace(const std::string& from, const std::string& to);

// Removes the regular files of the temporaries' pattern in the host folder
// dir that no live process holds; never anything else (nor in a folder
// reached through another user's link), and never fails.
void removeStaleTemporaries(const std::string& dir);
// As removeStaleTemporaries, only the temporaries of the one target name
// (exactly as spelled).
void removeStaleTemporariesOf(const std::string& dir, std::string_view target);

}  // namespace platform
