/*
 * Writes a file's new text under a random hidden name in the same folder and renames it over the
 * final name, so the final name holds either the old text or the new one whole. Create picks a
 * name that fits the folder's limit, opens it exclusively without following a link and takes a
 * non-blocking flock; Write appends and now and then starts write-back; Sync and Place follow. The
 * same name form and the lock let the sweep functions find leftovers and pass over files a live
 * writer still holds.
 */
#include "platform/temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "platform/entry_posix.h"
#include "platform/posix_error.h"

namespace {

constexpr std::string_view kSuffix = ".partial";
constexpr std::size_t kRandomDigits = 8;
// A clash with an existing name is retried with new random digits this many times before EEXIST is
// reported.
constexpr int kAttempts = 16;

// Random per process, then counted, so that workers of one process never meet.
unsigned NextRandom() {
  // Seeded once per process from random_device and the pid; each call returns the current value
  // and advances it by a fixed step atomically, so concurrent calls get different values without a
  // lock.
  static std::atomic<unsigned> next{[] {
    std::random_device seed;
    return static_cast<unsigned>(seed() ^ static_cast<unsigned>(::getpid()) * 2654435761u);
  }()};
  return next.fetch_add(0x9E3779B9u);
}

// A cut must not split a UTF-8 sequence: a file system may refuse a name that is no UTF-8.
std::string_view CutAtCharacter(std::string_view text, std::size_t bytes) {
  // The cut steps back while the byte at it is a continuation byte (10xxxxxx): cutting "aé" (61 C3
  // A9) at 2 lands on A9 and yields "a".
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

// Lowercase only, as %08x writes.
bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string TemporaryNameFor(std::string_view finalName, unsigned random, std::size_t nameMax) {
  char digits[kRandomDigits + 2];
  std::snprintf(digits, sizeof digits, ".%08x", random);
  // The fixed parts are the leading dot, a dot with 8 digits, and ".partial": 18 bytes, so a limit
  // of 255 leaves 237 for the final name.
  const std::size_t fixed = 1 + kRandomDigits + 1 + kSuffix.size();
  // A limit of 18 or less leaves no room, and the name keeps only its fixed parts.
  const std::size_t room = nameMax > fixed ? nameMax - fixed : 0;
  // For "log.txt" and random 0x1a2b this builds ".log.txt.00001a2b.partial".
  std::string name = ".";
  name.append(CutAtCharacter(finalName, room));
  name.append(digits);
  name.append(kSuffix);
  return name;
}

bool IsTemporaryName(std::string_view name, std::string_view finalName) {
  const std::size_t fixed = 1 + kRandomDigits + 1 + kSuffix.size();
  // A name of only the 18 fixed bytes has no final-name part and is not taken for a temporary.
  if (name.size() <= fixed || name.front() != '.' || !name.ends_with(kSuffix)) return false;
  const std::string_view tail = name.substr(name.size() - fixed + 1);  // ".xxxxxxxx.partial"
  if (tail.front() != '.') return false;
  for (std::size_t i = 1; i <= kRandomDigits; ++i) {
    if (!IsHexDigit(tail[i])) return false;
  }
  if (finalName.empty()) return true;
  // The part between the leading dot and the tail: for ".log.txt.00001a2b.partial" (25 bytes),
  // substr(1, 7) is "log.txt".
  const std::string_view part = name.substr(1, name.size() - fixed);
  // A cut temporary holds only a prefix of its final name, so any prefix of finalName that ends on
  // a character boundary matches; one that ends inside a UTF-8 sequence does not.
  return !part.empty() && finalName.starts_with(part) && CutAtCharacter(finalName, part.size()) == part;
}

// A failure to close is dropped here, since a destructor cannot report it.
TemporaryFile::~TemporaryFile() { [[maybe_unused]] const Status closed = Close(); }

Status TemporaryFile::Create(const FolderHandle& folder, const std::string& finalName) {
  // Create may be called again on the same object; the earlier temporary is closed but stays on
  // disk.
  [[maybe_unused]] const Status closed = Close();
  folder_ = &folder;
  finalName_ = finalName;
  const std::filesystem::path finalPath = folder.Path() / finalName;
  // The final name is looked at before the temporary is made, so a regular file's permission bits
  // can be copied below.
  const Entry replaced = folder.Look(finalName);
  int fd = -1;
  for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
    name_ = TemporaryNameFor(finalName, NextRandom(), folder.NameMax());
    // O_EXCL with O_CREAT fails when the name exists and O_NOFOLLOW refuses a link, so no existing
    // entry is ever opened; 0666 is then reduced by the umask.
    fd = ::openat(folder.Descriptor(), name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Only a clash tries another name; any other error ends the loop with errno still set for the
    // report below.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return PosixError("cannot create", finalPath, errno);
  fd_ = fd;
  written_ = 0;
  handedOver_ = 0;
  // Nobody else can hold the lock of a file just made; it only keeps cleaners away.
  ::flock(fd_, LOCK_EX | LOCK_NB);
  // Only a regular file's mode is carried over; 07777 keeps the permission, setuid, setgid and
  // sticky bits and drops the file type.
  if (replaced.kind == EntryKind::kRegular && ::fchmod(fd_, replaced.permissions & 07777) != 0) {
    // errno is saved before Discard, whose close and unlink may change it.
    const int error = errno;
    Discard();
    return PosixError("cannot create", finalPath, error);
  }
  return Status::Ok();
}

Status TemporaryFile::Write(std::string_view bytes) {
  if (fd_ < 0) return Status::Error("write after close:", FinalPath());
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    // A write broken by a signal is retried, and a short write loops for the rest.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that returns 0 without an error is reported as EIO, so the loop cannot spin.
      const int error = written < 0 ? errno : EIO;
      return PosixError("cannot write", FinalPath(), error);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    written_ += static_cast<std::uint64_t>(written);
  }
  StartWriteBack();
  return Status::Ok();
}

// A hint only: where the system has no such call, or refuses it, Sync writes all.
void TemporaryFile::StartWriteBack() {
#if defined(__linux__)
  constexpr std::uint64_t kWriteBackBytes = 4 << 20;
  // Write-back starts only once 4 MiB have gathered since the last start: after 3 MiB nothing
  // happens, and at 5 MiB the range from 0 of 5 MiB is handed over.
  if (written_ - handedOver_ < kWriteBackBytes) return;
  [[maybe_unused]] const int started = ::sync_file_range(
      fd_, static_cast<off_t>(handedOver_), static_cast<off_t>(written_ - handedOver_), SYNC_FILE_RANGE_WRITE);
  // The mark advances even when the call failed, so a refused range is not asked for again; fsync
  // in Sync covers it.
  handedOver_ = written_;
#endif
}

Status TemporaryFile::Sync() {
  // With no file open there is nothing to force, and Ok is returned.
  if (fd_ >= 0 && ::fsync(fd_) != 0) {
    const int error = errno;
    return PosixError("cannot write", FinalPath(), error);
  }
  return Status::Ok();
}

Status TemporaryFile::Close() {
  if (fd_ < 0) return Status::Ok();
  const int fd = fd_;
  // fd_ is emptied before close, so a second Close or the destructor does nothing, whatever close
  // returned.
  fd_ = -1;
  // EINTR from close does not count as a failure.
  if (::close(fd) != 0 && errno != EINTR) {
    const int error = errno;
    return PosixError("cannot close", FinalPath(), error);
  }
  return Status::Ok();
}

Status TemporaryFile::Place() { return folder_->Rename(name_, finalName_); }

void TemporaryFile::Discard() {
  [[maybe_unused]] const Status closed = Close();
  // Without a Create there is no name to remove; the name is cleared, so a second Discard removes
  // nothing.
  if (folder_ != nullptr && !name_.empty()) {
    [[maybe_unused]] const Status removed = folder_->Remove(name_);
  }
  name_.clear();
}

TemporarySweep SweepStaleTemporaries(const FolderHandle& folder, std::string_view finalName) {
  TemporarySweep sweep;
  // Only the first failure is kept; later ones are dropped while the sweep goes on.
  const auto failed = [&sweep](Status why) {
    if (sweep.failure.IsOk()) sweep.failure = std::move(why);
  };
  // The folder is opened anew as "." relative to its handle, so the listing reads the folder the
  // handle holds even if its path has changed.
  const int listed = ::openat(folder.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) {
    failed(PosixError("cannot list", folder.Path(), errno));
    return sweep;
  }
  // Names are gathered first and removed only after the listing ends, so nothing is removed while
  // the folder is being read.
  std::vector<std::string> stale;
  failed(ListNames(listed, folder.Path(), [&](const std::string& name) {
    if (IsTemporaryName(name, finalName)) stale.push_back(name);
  }));
  for (const std::string& name : stale) {
    // O_NOFOLLOW makes a link fail with ELOOP instead of opening its target; O_NONBLOCK keeps a
    // FIFO under a matching name from blocking the open.
    const int fd = ::openat(folder.Descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      // Gone meanwhile (a writer placed it), or no file to open (a link): nothing to remove.
      if (errno != ENOENT && errno != ELOOP) failed(PosixError("cannot remove", folder.Path() / name, errno));
      continue;
    }
    // The checks use the open descriptor: only a regular file whose lock is free is removed, and
    // one a live writer holds is passed over without a failure.
    struct stat info {};
    // A live writer holds its temporary locked; a killed one's lock died with it.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // ENOENT on removal means the file went meanwhile, so it is not recorded as a failure.
      if (::unlinkat(folder.Descriptor(), name.c_str(), 0) == 0) {
        ++sweep.removed;
      } else if (errno != ENOENT) {
        failed(PosixError("cannot remove", folder.Path() / name, errno));
      }
    }
    ::close(fd);
  }
  return sweep;
}

int RemoveStaleTemporaries(const FolderHandle& folder, std::string_view finalName) {
  return SweepStaleTemporaries(folder, finalName).removed;
}

bool HoldsOnlyTemporaries(const std::filesystem::path& folder) {
  // O_NOFOLLOW makes a link fail to open, which gives false.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  // An empty folder keeps this true and so counts as holding only temporaries.
  bool onlyTemporaries = true;
  const Status listed = ListNames(fd, folder, [&](const std::string& name) {
    if (!IsTemporaryName(name)) onlyTemporaries = false;
  });
  // A failed listing gives false even if every name seen was a temporary.
  return listed.IsOk() && onlyTemporaries;
}
