// The drive table and DOS path resolution: drive roots come from the
// environment (QUILL_DRIVE_<L>, HOME for C:) as absolute host directories;
// a DOS path is walked component by component, each existing component
// found without regard to case, never climbing above the drive's root.
#include "platform/files/drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/ascii.h"

namespace platform {
namespace {

bool hasDrivePrefix(std::string_view dosPath) {
  return dosPath.size() >= 2 && dosPath[1] == ':' && asciiUpper(dosPath[0]) >= 'A' &&
         asciiUpper(dosPath[0]) <= 'Z';
}

// An absolute path without ".", ".." or a trailing slash; symbolic links
// resolved as far as the path exists.
std::string normalise(const std::string& path) {
  if (path.empty()) return {};
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  if (error) canonical = absolute.lexically_normal();
  std::string text = canonical.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// True when dir is root itself or lies below it (both normalised).
bool contains(const std::string& root, const std::string& dir) {
  if (root == "/") return !dir.empty() && dir[0] == '/';
  return dir.compare(0, root.size(), root) == 0 &&
         (dir.size() == root.size() || dir[root.size()] == '/');
}

std::vector<std::string> split(std::string_view path, std::string_view separators) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of(separators, start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string join(const std::string& root, const std::vector<std::string>& parts, size_t count) {
  std::string path = root;
  for (size_t i = 0; i < count; ++i) {
    if (path.empty() || path.back() != '/') path += '/';
    path += parts[i];
  }
  return path;
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of dir that name denotes: an exact match, else the first
// case-insensitive match in sorted order, else name as spelled.
std::string matchEntry(const std::string& dir, const std::string& name) {
  std::vector<std::string> matches;
  for (std::string& entry : directoryEntries(dir)) {
    if (entry == name) return name;
    if (sameIgnoringCase(entry, name)) matches.push_back(std::move(entry));
  }
  if (matches.empty()) return name;
  return *std::min_element(matches.begin(), matches.end());
}

// The components below root that a path starts from: the current
// directory's for a relative path inside this drive, none otherwise.
std::vector<std::string> startingParts(const std::string& root, const std::string& currentDirectory,
                                       std::string_view rest) {
  if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) return {};
  const std::string current = normalise(currentDirectory);
  if (current.empty() || !contains(root, current)) return {};
  return split(std::string_view(current).substr(root == "/" ? 0 : root.size()), "/");
}

}  // namespace

DriveTable::DriveTable(std::map<char, std::string> roots) {
  for (const auto& [letter, root] : roots) {
    const char drive = asciiUpper(letter);
    if (drive < 'A' || drive > 'Z' || root.empty()) continue;
    roots_[drive] = normalise(root);
  }
}

DriveTable DriveTable::fromEnvironment() {
  std::map<char, std::string> roots;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("QUILL_DRIVE_") + letter;
    const char* value = std::getenv(name.c_str());
    if (value != nullptr && *value != '\0') roots[letter] = value;
  }
  const char* home = std::getenv("HOME");
  if (roots.count('C') == 0 && home != nullptr && *home != '\0') roots['C'] = home;
  return DriveTable(std::move(roots));
}

std::optional<std::string> DriveTable::root(char letter) const {
  const auto found = roots_.find(asciiUpper(letter));
  if (found == roots_.end()) return std::nullopt;
  return found->second;
}

char DriveTable::driveOf(const std::string& hostDir) const {
  const std::string dir = normalise(hostDir);
  char best = 'C';
  size_t bestLength = 0;
  for (const auto& [letter, root] : roots_) {
    if (contains(root, dir) && root.size() > bestLength) {
      best = letter;
      bestLength = root.size();
    }
  }
  return best;
}

bool DriveTable::holds(const std::string& realPath) const {
  for (const auto& entry : roots_)
    if (contains(entry.second, realPath)) return true;
  return false;
}

char dosPathDrive(std::string_view dosPath, char currentDrive) {
  return hasDrivePrefix(dosPath) ? asciiUpper(dosPath[0]) : asciiUpper(currentDrive);
}

std::vector<std::string> directoryEntries(const std::string& hostDir) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(hostDir.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

ResolvedPath resolveDosPath(const DriveTable& drives, char currentDrive,
                            const std::string& currentDirectory, std::string_view dosPath) {
  const std::optional<std::string> root = drives.root(dosPathDrive(dosPath, currentDrive));
  if (!root) return {};
  const std::string_view rest = hasDrivePrefix(dosPath) ? dosPath.substr(2) : dosPath;
  std::vector<std::string> parts = startingParts(*root, currentDirectory, rest);
  for (const std::string& component : split(rest, "\\/")) {
    if (component == ".") continue;
    if (component == "..") {
      if (!parts.empty()) parts.pop_back();  // ".." at the root stays there, as DOS does
      continue;
    }
    parts.push_back(matchEntry(join(*root, parts, parts.size()), component));
  }
  ResolvedPath resolved;
  resolved.hostPath = join(*root, parts, parts.size());
  resolved.parentExists = isDirectory(join(*root, parts, parts.empty() ? 0 : parts.size() - 1));
  return resolved;
}

}  // namespace platform
