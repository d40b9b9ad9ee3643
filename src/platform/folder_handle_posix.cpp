#include "platform/folder_handle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/entry_posix.h"
#include "platform/posix_error.h"

MadeFolder MakeFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0777) == 0) return MadeFolder::kMade;
  return errno == EEXIST ? MadeFolder::kExists : MadeFolder::kFailed;
}

Status SyncFolderAt(const std::filesystem::path& folder) {
  // Only synced, never written into: a link on the way, at the name itself too, is fine.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return PosixError("cannot sync", folder, errno);
  // Some file systems cannot sync a folder at all (EINVAL): as in FolderHandle::Sync.
  const int synced = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  if (synced != 0) return PosixError("cannot write", folder, synced);
  return Status::Ok();
}

void RemoveEmptyFolder(const std::filesystem::path& folder) {
  ::rmdir(folder.c_str());  // fails, and so keeps the folder, unless it is empty
}

Status FolderHandle::Open(const std::filesystem::path& folder) {
  Close();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (LookAt(folder).kind == EntryKind::kLink) {
      return Status::Error("refused to write into", folder, "it is a link");
    }
    return PosixError("cannot open", folder, error);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return PosixError("cannot open", folder, error);
  }
  fd_ = fd;
  path_ = folder;
  id_ = EntryFromStat(info).id;
  const long limit = ::fpathconf(fd, _PC_NAME_MAX);
  nameMax_ = limit > 0 ? static_cast<std::size_t>(limit) : 255;
  return Status::Ok();
}

void FolderHandle::Close() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor ends the lock
  fd_ = -1;
  locked_ = false;
}

Entry FolderHandle::Look(const std::string& name) const {
  struct stat info {};
  if (::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return EntryFromStat(info);
}

void HeldFile::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

HeldFile FolderHandle::Hold(const std::string& name) const {
  HeldFile held;
  // Only a regular file is opened: opening a device or a pipe can act on it. What was
  // opened must be the file looked at, not something put under the name meanwhile.
  const Entry looked = Look(name);
  if (looked.kind != EntryKind::kRegular) return held;
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return held;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !(EntryFromStat(opened).id == looked.id)) {
    ::close(fd);
    return held;
  }
  held.fd_ = fd;
  return held;
}

Status FolderHandle::Rename(const std::string& from, const std::string& to) const {
  if (::renameat(fd_, from.c_str(), fd_, to.c_str()) != 0) {
    return PosixError("cannot replace", path_ / to, errno);
  }
  return Status::Ok();
}

Status FolderHandle::Remove(const std::string& name) const {
  if (::unlinkat(fd_, name.c_str(), 0) != 0 && errno != ENOENT) {
    return PosixError("cannot remove", path_ / name, errno);
  }
  return Status::Ok();
}

Status FolderHandle::Sync() const {
  // Some file systems cannot sync a folder at all (EINVAL): their entries are as safe as
  // they can be made.
  if (::fsync(fd_) != 0 && errno != EINVAL) return PosixError("cannot write", path_, errno);
  return Status::Ok();
}

bool FolderHandle::StillAt() const {
  const Entry now = LookAt(path_);
  return now.kind == EntryKind::kFolder && now.id == id_;
}

LockOutcome FolderHandle::Lock(Status& failure) {
  if (fd_ < 0) {
    failure = Status::Error("cannot lock", path_, "the folder is not open");
    return LockOutcome::kFailed;
  }
  // A lock of its own descriptor: every Open makes a new one, so two handles exclude each
  // other even within one process.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    if (error == EWOULDBLOCK) return LockOutcome::kBusy;
    failure = PosixError("cannot lock", path_, error);
    return LockOutcome::kFailed;
  }
  locked_ = true;
  return LockOutcome::kTaken;
}
