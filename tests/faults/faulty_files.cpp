// The fault-injecting file services: each operation is counted and logged,
// then refused when it is the chosen one, or else handed to the real files.
#include "faults/faulty_files.h"

#include "platform/file_failure.h"

namespace faults {
namespace {

// Wraps a real file service so that a test can make one chosen operation fail. Each counted
// operation first goes through step(), which numbers it within its kind, logs it and may throw;
// only then is it forwarded. Handles that come back are noted in held_ until close() or unlock()
// takes them out, so a test can look for leaks.
std::string handleText(platform::FileHandle h) { return "handle " + std::to_string(h); }

}  // namespace

// The enum value is the index, so the names must stay in the order of FileOperation. The returned
// view stays valid because it points at string literals.
std::string_view operationName(FileOperation kind) {
  constexpr std::array<std::string_view, kOperationKinds> names = {
      "open",   "read",         "write",   "rename", "delete",
      "flush",  "create",       "replaceWhole", "reserve", "lock", "permissions"};
  return names[static_cast<size_t>(kind)];
}

FaultyFiles::FaultyFiles(platform::Files& real, Fault fault)
    : real_(real), fault_(std::move(fault)) {}

platform::FileHandle FaultyFiles::held(platform::FileHandle h) {
  // A 0 from the real files, such as a lock not obtained, passes through without counting as held.
  if (h != 0) held_.insert(h);
  return h;
}

void FaultyFiles::close(platform::FileHandle h) {
  // Closing is not a counted step, so a fault cannot stop cleanup after a refusal.
  held_.erase(h);
  real_.close(h);
}

void FaultyFiles::unlock(platform::FileHandle h) {
  held_.erase(h);
  real_.unlock(h);
}

void FaultyFiles::step(FileOperation kind, std::string what) {
  // Counting goes on after a refusal: with a fault on Write 2, write 1 passes, write 2 throws and
  // write 3 is forwarded again.
  const int ordinal = ++counts_[static_cast<size_t>(kind)];
  log_.push_back({kind, ordinal, std::move(what)});
  // An unset std::function throws when called, hence the test. The hook also runs for the
  // operation about to be refused.
  if (beforeEach) beforeEach(log_.back());
  if (fault_.ordinal == 0 || fault_.kind != kind || fault_.ordinal != ordinal) return;
  fired_ = true;
  throw platform::FileFailure{0, fault_.failure, ""};
}

platform::FileHandle FaultyFiles::create(std::string_view dosPath) {
  step(FileOperation::Create, "create " + std::string(dosPath));
  return held(real_.create(dosPath));
}

platform::FileHandle FaultyFiles::open(std::string_view dosPath) {
  step(FileOperation::Open, "open " + std::string(dosPath));
  return held(real_.open(dosPath));
}

platform::FileHandle FaultyFiles::openRead(std::string_view dosPath) {
  // Shares the Open counter: an open followed by an openRead gives ordinals 1 and 2, and only the
  // text tells them apart.
  step(FileOperation::Open, "openRead " + std::string(dosPath));
  return held(real_.openRead(dosPath));
}

platform::FileHandle FaultyFiles::openLocked(std::string_view dosPath) {
  step(FileOperation::Open, "openLocked " + std::string(dosPath));
  return held(real_.openLocked(dosPath));
}

std::string FaultyFiles::read(platform::FileHandle h, uint64_t position, size_t count) {
  step(FileOperation::Read, "read " + handleText(h) + " at " + std::to_string(position));
  return real_.read(h, position, count);
}

void FaultyFiles::write(platform::FileHandle h, uint64_t position, std::string_view bytes) {
  // A refused write forwards no bytes at all, so a partial write is not simulated here.
  step(FileOperation::Write, "write " + handleText(h) + " at " + std::to_string(position));
  real_.write(h, position, bytes);
}

void FaultyFiles::flush(platform::FileHandle h) {
  step(FileOperation::Flush, "flush " + handleText(h));
  real_.flush(h);
}

void FaultyFiles::rename(std::string_view fromDos, std::string_view toDos) {
  step(FileOperation::Rename, "rename " + std::string(fromDos) + " " + std::string(toDos));
  real_.rename(fromDos, toDos);
}

void FaultyFiles::remove(std::string_view dosPath) {
  step(FileOperation::Delete, "delete " + std::string(dosPath));
  real_.remove(dosPath);
}

void FaultyFiles::replaceWhole(std::string_view dosPath, std::string_view bytes) {
  step(FileOperation::ReplaceWhole, "replaceWhole " + std::string(dosPath));
  real_.replaceWhole(dosPath, bytes);
}

void FaultyFiles::reserve(platform::FileHandle h, uint64_t position, size_t count) {
  step(FileOperation::Reserve, "reserve " + handleText(h) + " at " + std::to_string(position));
  real_.reserve(h, position, count);
}

void FaultyFiles::copyPermissions(std::string_view fromDos, std::string_view toDos) {
  step(FileOperation::Permissions,
       "copyPermissions " + std::string(fromDos) + " " + std::string(toDos));
  real_.copyPermissions(fromDos, toDos);
}

platform::FileHandle FaultyFiles::tryLock(std::string_view dosPath) {
  // A refusal here throws, unlike a 0 handle, which is returned to the caller.
  step(FileOperation::Lock, "lock " + std::string(dosPath));
  return held(real_.tryLock(dosPath));
}

}  // namespace faults
