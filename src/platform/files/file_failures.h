// How the host's file services give up: a refused operation throws a
// FileFailure with the errno, the DOS name of the failure (failureName)
// and the host path it concerns. Shared by the files that implement
// HostFiles; nothing outside src/platform uses it.
#pragma once

#include <cerrno>
#include <string>

#include "platform/file_failure.h"
#include "platform/files/drive_files.h"
#include "platform/files/drives.h"
#include "platform/files/host_files.h"

namespace platform::file_failures {

// The path is taken by reference, so that naming it costs nothing before
// errno is read at the call.
[[noreturn]] inline void fail(int error, const std::string& hostPath = {}) {
  throw FileFailure{error, failureName(error), hostPath};
}

[[noreturn]] inline void failWith(int error, const char* name, const std::string& hostPath = {}) {
  throw FileFailure{error, name, hostPath};
}

// A missing entry is a missing directory when the target's parent is
// missing; the failure then names that folder.
[[noreturn]] inline void failOn(int error, const ResolvedPath& path) {
  if ((error == ENOENT || error == ENOTDIR) && !path.parentExists)
    failWith(error, "Path not found", path.hostPath.empty() ? "" : folderOf(path.hostPath));
  fail(error, path.hostPath);
}

}  // namespace platform::file_failures
