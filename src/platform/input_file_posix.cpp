#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/entry_posix.h"
#include "platform/posix_error.h"
#include "platform/posix_handles.h"

namespace {

Status NotRegular(const std::filesystem::path& path, const struct stat& info) {
  return Status::Error("cannot open", path, NotRegularReason(EntryFromStat(info)));
}

InputFile::Look LookOf(const struct stat& info) {
  return {.size = static_cast<std::uint64_t>(info.st_size),
          .modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace

Status InputFile::Open(const std::filesystem::path& path) {
  Close();
  struct stat info {};
  // A first look by name spares opening a device at all; the look at the open file below
  // is the one that counts, since the name may be replaced in between.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return NotRegular(path, info);
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return PosixError("cannot open", path, errno);
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return PosixError("cannot open", path, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return NotRegular(path, info);
  }
  // A regular file's reads never wait on a writer; plain blocking reads keep them simple.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  handle_ = HandleOf(fd);
  path_ = path;
  atOpen_ = LookOf(info);
  return Status::Ok();
}

void InputFile::Close() { CloseNative(handle_); }

InputFile::ReadEnd InputFile::Read(char* into, std::size_t count, std::size_t& got, Status& failure) {
  got = 0;
  const ssize_t read = ::read(Fd(handle_), into, count);
  if (read > 0) {
    got = static_cast<std::size_t>(read);
    return ReadEnd::kData;
  }
  if (read == 0) return ReadEnd::kEndOfFile;
  if (errno == EINTR) return ReadEnd::kInterrupted;
  failure = PosixError("cannot read", path_, errno);
  return ReadEnd::kFailed;
}

std::size_t InputFile::ReadAt(std::uint64_t offset, char* into, std::size_t count) const {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t read = ::pread(Fd(handle_), into + got, count - got, static_cast<off_t>(offset + got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    got += static_cast<std::size_t>(read);
  }
  return got;
}

std::optional<InputFile::Look> InputFile::LookNow() const {
  struct stat info {};
  if (!handle_.IsOpen() || ::fstat(Fd(handle_), &info) != 0) return std::nullopt;
  return LookOf(info);
}
