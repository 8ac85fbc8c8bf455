// DOS-like file services on the host's file system. Paths are DOS paths
// ("\QUILL\QUILL.DAT", "C:\QUILL\QUILL.DAT", "QUILLPW.EXE"); drive letters
// name host directories (see drives.h). Every operation that the host
// refuses throws a FileFailure (file_failure.h) named "Path not found",
// "File not found", "Disk full", "Permission denied", "File already
// exists" or the host's own text for other errors, with the host path.
// findFirst never fails: it answers false instead. A name whose real path
// lies on no drive is "Path not found"; anything but a regular file (a
// folder, a named pipe, a device) is "File not found" and is never waited
// on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using FileHandle = int;

class Files {
 public:
  virtual ~Files() = default;

  virtual char currentDrive() = 0;  // 'A' to 'Z'

  // Creates the file (or empties an existing one) and opens it for reading
  // and writing; the name is created exactly as spelled.
  virtual FileHandle create(std::string_view dosPath) = 0;
  // Opens an existing file for reading and writing ("File not found"). One
  // its user may read but not write opens for reading only, and a write to
  // it is refused with "Permission denied".
  virtual FileHandle open(std::string_view dosPath) = 0;
  // Opens an existing file for reading only.
  virtual FileHandle openRead(std::string_view dosPath) = 0;
  // Reads up to count bytes from position; fewer at the end of the file.
  virtual std::string read(FileHandle h, uint64_t position, size_t count) = 0;
  virtual void write(FileHandle h, uint64_t position, std::string_view bytes) = 0;
  virtual uint64_t length(FileHandle h) = 0;
  virtual void flush(FileHandle h) = 0;  // the data is on the disk when it returns
  virtual void close(FileHandle h) = 0;  // closing an unknown handle is harmless

  // Renames; never replaces an existing file ("File already exists").
  virtual void rename(std::string_view fromDos, std::string_view toDos) = 0;
  virtual void remove(std::string_view dosPath) = 0;
  // True when an entry (file or directory) matches; * and ? wildcards in
  // the last component match as the DOS search does.
  virtual bool findFirst(std::string_view dosPattern) = 0;
  // True when the name is a regular file on a drive (links followed): one
  // that open would open. Never fails.
  virtual bool isFile(std::string_view dosPath) = 0;
  virtual void makeDirectory(std::string_view dosPath) = 0;
  // The names in a folder as the host spells them, in sorted order; none
  // when it cannot be searched. Never fails.
  virtual std::vector<std::string> namesIn(std::string_view dosFolder) = 0;

  // Replaces the whole file at once: a reader sees the old file or the new
  // one, never a part; on the disk when it returns. Its temporary file lies
  // beside it under a name that removeLeftovers recognises.
  virtual void replaceWhole(std::string_view dosPath, std::string_view bytes) = 0;
  // Removes the temporaries of replaceWhole in the folder that no live
  // process holds any more (left by a killed run); nothing else. Given a
  // file rather than a folder, only that file's own temporaries beside it
  // and the lock file of openLocked when nobody holds it. Never fails.
  virtual void removeLeftovers(std::string_view dosPath) = 0;

  // Makes sure that writing count bytes at position of the file cannot fail
  // for want of space, without changing its length or contents; "Disk full"
  // now instead. Where the host cannot tell, it does nothing.
  virtual void reserve(FileHandle h, uint64_t position, size_t count) = 0;

  // Takes the exclusive lock named by the file (made when missing, readable
  // and writable only by those who may write its folder) without waiting:
  // its handle, or 0 when another process holds it, or when the file is
  // there and this user may not open it for writing. Only a program that
  // may write the file can hold it. The host lets the lock go when its
  // holder ends, however it ends.
  virtual FileHandle tryLock(std::string_view dosPath) = 0;
  // Lets a lock of tryLock go and removes its file. Never fails.
  virtual void unlock(FileHandle h) = 0;

  // The host path a DOS path names (existing components found without
  // regard to case); empty when the drive has no root.
  virtual std::string hostPath(std::string_view dosPath) = 0;

  // True when replaceWhole may replace the existing file: its user may
  // write the file and its folder, and the file has a write bit at all, so
  // that a read-only file stays read-only even for the superuser.
  virtual bool mayReplace(std::string_view dosPath) = 0;
  // Opens an existing file for reading with an exclusive lock, which only a
  // program that may write the file's folder can hold; waits up to five
  // seconds while another holds it, then answers 0. close gives the lock
  // up. When the holder replaced the file meanwhile, the new file is opened.
  virtual FileHandle openLocked(std::string_view dosPath) = 0;

  // Takes, without waiting, the lock under which the program writes the
  // batch file \QUILL\QUILL.BAT: no other menu on the drive writes its own
  // until the start command that runs this one has opened it. Held until
  // the program ends, or, in a menu that no start command runs, until
  // replaceWhole has written the batch file; false while another menu
  // holds it.
  virtual bool tryLaunchLock() = 0;
  // Gives the file toDos the permission bits of the file fromDos, so that
  // a file put in another's place by renames keeps that file's permissions.
  virtual void copyPermissions(std::string_view fromDos, std::string_view toDos) = 0;
};

}  // namespace platform
