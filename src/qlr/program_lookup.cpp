// Program lookup for the batch interpreter: the current directory first,
// as DOS searches it, then the host's PATH.
#include "qlr/program_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/ascii.h"

namespace qlr {
namespace {

using platform::sameIgnoringCase;

std::string joinPath(const std::string& dir, std::string_view name) {
  if (dir.empty() || dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

std::optional<std::string> executable(std::string path) {
  if (isExecutableFile(path)) return path;
  return std::nullopt;
}

// The executable in dir whose name matches without regard to case: the
// exact spelling when it is one, else the first in sorted order.
std::optional<std::string> findInDirectory(const std::string& dir, std::string_view name) {
  if (auto exact = executable(joinPath(dir, name))) return exact;
  std::vector<std::string> matches;
  for (const std::string& entry : platform::directoryEntries(dir)) {
    if (sameIgnoringCase(entry, name) && isExecutableFile(joinPath(dir, entry)))
      matches.push_back(entry);
  }
  if (matches.empty()) return std::nullopt;
  return joinPath(dir, *std::min_element(matches.begin(), matches.end()));
}

// Exact names only, as the host's own shells search PATH. Empty entries
// stand for the current directory, which has been searched already;
// relative entries are taken from the current directory.
std::optional<std::string> findOnPath(const std::string& here, std::string_view name,
                                      std::string_view pathVariable) {
  while (true) {
    const size_t colon = pathVariable.find(':');
    const std::string_view entry = pathVariable.substr(0, colon);
    if (!entry.empty()) {
      const std::string dir = entry[0] == '/' ? std::string(entry) : joinPath(here, entry);
      if (auto found = executable(joinPath(dir, name))) return found;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    pathVariable.remove_prefix(colon + 1);
  }
}

bool isDosPath(std::string_view name) {
  return name.find('\\') != std::string_view::npos || (name.size() > 1 && name[1] == ':');
}

}  // namespace

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> findProgram(const DosLocation& location, std::string_view name,
                                       std::string_view pathVariable) {
  if (name.empty()) return std::nullopt;
  const std::string here = location.hostDirectory();
  if (name.find('/') != std::string_view::npos)
    return executable(name[0] == '/' ? std::string(name) : joinPath(here, name));
  if (isDosPath(name)) {
    return executable(
        platform::resolveDosPath(location.drives(), location.drive(), here, name).hostPath);
  }
  if (auto found = findInDirectory(here, name)) return found;
  return findOnPath(here, name, pathVariable);
}

}  // namespace qlr
