// A decorator of the file services for fault injection: every operation is
// forwarded to a real Files, counted and logged; one chosen operation (the
// Nth of its kind) is refused instead, as the host refuses it: it throws
// a FileFailure named by the fault before anything reaches the disk.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace faults {

// The operations that can be made to fail. openRead and openLocked count
// as opens. Letting a lock go and removing leftovers never fail, so they
// are not counted.
enum class FileOperation {
  Open, Read, Write, Rename, Delete, Flush, Create, ReplaceWhole, Reserve, Lock, Permissions
};
inline constexpr int kOperationKinds = 11;

std::string_view operationName(FileOperation kind);

// One refusal: the ordinal-th operation (from 1) of that kind fails.
struct Fault {
  FileOperation kind = FileOperation::Open;
  int ordinal = 0;  // 0: nothing fails
  std::string failure;
};

// One operation as it was asked for.
struct LoggedOperation {
  FileOperation kind;
  int ordinal;       // its number among the operations of its kind, from 1
  std::string what;  // the operation and its paths, for failure output
};

class FaultyFiles : public platform::Files {
 public:
  // Without a fault (ordinal 0) it only counts: the clean run.
  FaultyFiles(platform::Files& real, Fault fault = {});

  bool fired() const { return fired_; }
  const std::vector<LoggedOperation>& log() const { return log_; }
  // The files and locks opened through these services and not closed or
  // let go since.
  size_t heldOpen() const { return held_.size(); }
  // Called before each counted operation is carried out (after it is
  // logged), for tests that stop the program there in other ways.
  std::function<void(const LoggedOperation&)> beforeEach;

  char currentDrive() override { return real_.currentDrive(); }

  platform::FileHandle create(std::string_view dosPath) override;
  platform::FileHandle open(std::string_view dosPath) override;
  platform::FileHandle openRead(std::string_view dosPath) override;
  std::string read(platform::FileHandle h, uint64_t position, size_t count) override;
  void write(platform::FileHandle h, uint64_t position, std::string_view bytes) override;
  uint64_t length(platform::FileHandle h) override { return real_.length(h); }
  void flush(platform::FileHandle h) override;
  void close(platform::FileHandle h) override;

  void rename(std::string_view fromDos, std::string_view toDos) override;
  void remove(std::string_view dosPath) override;
  bool findFirst(std::string_view dosPattern) override { return real_.findFirst(dosPattern); }
  bool isFile(std::string_view dosPath) override { return real_.isFile(dosPath); }
  void makeDirectory(std::string_view dosPath) override { real_.makeDirectory(dosPath); }
  std::vector<std::string> namesIn(std::string_view dosFolder) override {
    return real_.namesIn(dosFolder);
  }
  void replaceWhole(std::string_view dosPath, std::string_view bytes) override;
  void removeLeftovers(std::string_view dosFolder) override { real_.removeLeftovers(dosFolder); }
  void reserve(platform::FileHandle h, uint64_t position, size_t count) override;
  platform::FileHandle tryLock(std::string_view dosPath) override;
  void unlock(platform::FileHandle h) override;
  std::string hostPath(std::string_view dosPath) override { return real_.hostPath(dosPath); }
  bool mayReplace(std::string_view dosPath) override { return real_.mayReplace(dosPath); }
  platform::FileHandle openLocked(std::string_view dosPath) override;
  bool tryLaunchLock() override { return real_.tryLaunchLock(); }
  void copyPermissions(std::string_view fromDos, std::string_view toDos) override;

 private:
  // Counts and logs the operation; throws when it is the one to fail.
  void step(FileOperation kind, std::string what);
  // Notes a handle handed out (0 is none) and gives it back.
  platform::FileHandle held(platform::FileHandle h);

  platform::Files& real_;
  Fault fault_;
  bool fired_ = false;
  std::array<int, kOperationKinds> counts_{};
  std::vector<LoggedOperation> log_;
  std::set<platform::FileHandle> held_;
};

}  // namespace faults
