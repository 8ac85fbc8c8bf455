// Files as a command line names them, by host path, read and written
// whole; and the drive files of the directory a program was started in,
// for the commands that work on the pages without a terminal.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/host_files.h"

namespace platform {

// The name that stands for standard input or output.
inline constexpr std::string_view kStandardStream = "-";

// The whole file at path ("-": standard input) into bytes; false with the
// host's reason in error, also when it holds more than limit bytes.
bool readNamedFile(const std::string& path, size_t limit, std::string& bytes, std::string& error);
// The bytes as the whole file at path, on the disk when it returns. A
// regular file (where a link points) or a new one is replaced whole: a
// temporary beside it takes its mode (0666 less the umask for a new file)
// and is renamed over it once written, so a failure leaves the old file or
// none, and no temporary. Standard output ("-") and anything but a regular
// file (a device, a named pipe) are written directly. false with the path
// and the system's name of the failure ("Disk full") in error.
bool writeNamedFile(const std::string& path, std::string_view bytes, std::string& error);

// Writes all bytes at the descriptor's position, retried on interruption:
// 0, or the errno of the failure (a write that makes no progress counts as
// a full disk).
int writeAll(int fd, std::string_view bytes);

// The process's working directory; empty when it cannot be told (removed,
// or too long a path).
std::string currentDirectory();

// The file services of the drives the environment sets, relative paths
// from the working directory; ownExecutable as for HostFiles. The launch
// lock's descriptor is the one the environment names, if any.
std::unique_ptr<HostFiles> openWorkingFiles(std::string_view ownExecutable);

}  // namespace platform
