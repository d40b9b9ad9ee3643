#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/status.h"
#include "platform/native_handle.h"

// A regular file opened for reading only. Its bytes come as they stand in the file: no
// line end and no end-of-file byte is translated, and sizes and offsets are 64-bit.
//
// On Windows: CreateFileW sharing read, write and delete, so a recorder may go on
// appending while the file is read; anything GetFileType does not call a disk file is
// refused; ReadAt passes its offset in an OVERLAPPED; times come from the FILETIME
// (100 ns since 1601) moved to the epoch below; kInterrupted does not occur there.
class InputFile {
 public:
  // What the file is: its size and the time it was last written (nanoseconds since the
  // epoch of std::chrono::system_clock, 1 Jan 1970 UTC), for telling whether it changed
  // while it was read.
  struct Look {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
  };

  enum class ReadEnd {
    kData,         // got holds the bytes read
    kEndOfFile,    // nothing is left to read
    kInterrupted,  // a signal broke the wait: nothing was read, asking again is fine
    kFailed,       // failure says why ("cannot read F: ...")
  };

  InputFile() = default;
  ~InputFile() { Close(); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens path. Anything but a regular file (a FIFO, a device, a folder, also behind a
  // link) is refused without waiting on it: "cannot open F: not a regular file but a FIFO".
  Status Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return handle_.IsOpen(); }

  // Reads up to count bytes from where the last read ended.
  ReadEnd Read(char* into, std::size_t count, std::size_t& got, Status& failure);
  // Reads up to count bytes from offset, without moving where Read goes on; fewer only at
  // the end of the file or on a failure. Returns how many it read.
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t count) const;
  // The file as it was when it was opened.
  const Look& LookAtOpen() const { return atOpen_; }
  // The file as it is now; none when the system cannot tell.
  std::optional<Look> LookNow() const;

 private:
  NativeHandle handle_;
  std::filesystem::path path_;
  Look atOpen_;
};
