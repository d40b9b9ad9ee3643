/*
 * Holds a nonblocking flock on a folder's own descriptor; the lock lasts as long as that
 * descriptor stays open.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_error.h"

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderLock::Outcome FolderLock::Take(const std::filesystem::path& folder, Status& failure) {
  // A lock already held is let go first, so a failed Take leaves nothing held.
  Release();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    failure = PosixError("cannot lock", folder, errno);
    return Outcome::kFailed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    ::close(fd);
    // The descriptor is already closed here, so kBusy and kFailed keep no descriptor open.
    if (error == EWOULDBLOCK) return Outcome::kBusy;
    failure = PosixError("cannot lock", folder, error);
    return Outcome::kFailed;
  }
  fd_ = fd;
  return Outcome::kTaken;
}

void FolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor ends the lock
  fd_ = -1;
}
