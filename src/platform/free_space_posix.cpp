/*
 * Asks statvfs for the blocks an unprivileged user may still write and turns them into bytes,
 * saturating at the 64-bit maximum.
 */
#include "platform/free_space.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <limits>

#include "platform/posix_error.h"

FreeSpace FreeBytesOnDisk(const std::filesystem::path& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) {
    const int error = errno;
    return {std::nullopt, PosixError("cannot ask for the free space of", folder, error)};
  }
  // f_bavail counts in units of f_frsize; when that is zero, f_bsize is taken instead.
  const std::uint64_t blockBytes = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  const auto blocks = static_cast<std::uint64_t>(info.f_bavail);
  // Beyond 64 bits is more room than any save can ask for.
  if (blockBytes != 0 && blocks > std::numeric_limits<std::uint64_t>::max() / blockBytes) {
    return FreeSpace(std::numeric_limits<std::uint64_t>::max());
  }
  return FreeSpace(blocks * blockBytes);
}
