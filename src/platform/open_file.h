// Files and locks of the file services held by their owner: an OpenFile
// closes its file, a HeldLock lets its lock go, when the owner lets it go
// out of scope, whichever way it leaves (a refused operation's too). Built
// on Files alone, so every host's file services hand them out alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_failure.h"
#include "platform/files.h"

namespace platform {

// One open file. A moved-from OpenFile holds nothing, and neither does one
// of openLocked when another kept the lock. Its owner flushes what it
// writes (every writer here has its bytes on the disk when its write
// returns), so a close the host refuses at the end is passed over: it
// loses nothing.
class OpenFile {
 public:
  OpenFile() = default;  // holds nothing
  ~OpenFile() { close(); }
  OpenFile(OpenFile&& other) noexcept
      : files_(std::exchange(other.files_, nullptr)), handle_(std::exchange(other.handle_, 0)) {}
  OpenFile& operator=(OpenFile&& other) noexcept {
    if (this != &other) {
      close();
      files_ = std::exchange(other.files_, nullptr);
      handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // As Files::create, open, openRead and openLocked.
  static OpenFile create(Files& files, std::string_view dosPath) {
    return {files, files.create(dosPath)};
  }
  static OpenFile open(Files& files, std::string_view dosPath) {
    return {files, files.open(dosPath)};
  }
  static OpenFile openRead(Files& files, std::string_view dosPath) {
    return {files, files.openRead(dosPath)};
  }
  static OpenFile openLocked(Files& files, std::string_view dosPath) {
    return {files, files.openLocked(dosPath)};
  }

  bool isOpen() const { return handle_ != 0; }

  std::string read(uint64_t position, size_t count) const {
    return files_->read(handle_, position, count);
  }
  void write(uint64_t position, std::string_view bytes) const {
    files_->write(handle_, position, bytes);
  }
  uint64_t length() const { return files_->length(handle_); }
  void flush() const { files_->flush(handle_); }
  void reserve(uint64_t position, size_t count) const { files_->reserve(handle_, position, count); }

 private:
  OpenFile(Files& files, FileHandle handle) : files_(&files), handle_(handle) {}

  void close() noexcept {
    if (handle_ == 0) return;
    const FileHandle handle = std::exchange(handle_, 0);
    try {
      files_->close(handle);
    } catch (const FileFailure&) {
      // Every write through it was flushed before: the refused close loses
      // nothing, and the owner is already on its way out.
    }
  }

  Files* files_ = nullptr;
  FileHandle handle_ = 0;
};

// The lock of Files::tryLock, taken without waiting; let go when it goes,
// or at once by release.
class HeldLock {
 public:
  HeldLock(Files& files, std::string_view dosPath)
      : files_(files), handle_(files.tryLock(dosPath)) {}
  ~HeldLock() { release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // False when another process held it (or this user may not take it).
  bool held() const { return handle_ != 0; }
  // Lets the lock go now; harmless when it is not held.
  void release() noexcept {
    if (handle_ != 0) files_.unlock(std::exchange(handle_, 0));
  }

 private:
  Files& files_;
  FileHandle handle_;
};

}  // namespace platform
