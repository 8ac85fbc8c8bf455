// How the host's file services give up: a refused operation ends the
// program with the DOS name of its failure (failureName). Shared by the
// files that implement HostFiles; nothing outside src/platform uses it.
#pragma once

#include <cerrno>

#include "platform/files/drives.h"
#include "platform/files/host_files.h"
#include "platform/program_end.h"

namespace platform::file_failures {

[[noreturn]] inline void fail(int error) { throw ProgramEnd{1, failureName(error)}; }

[[noreturn]] inline void failWith(const char* name) { throw ProgramEnd{1, name}; }

// A missing entry is a missing directory when the target's parent is missing.
[[noreturn]] inline void failOn(int error, const ResolvedPath& path) {
  if ((error == ENOENT || error == ENOTDIR) && !path.parentExists) failWith("Path not found");
  fail(error);
}

}  // namespace platform::file_failures
