#include "platform/free_space.h"

#include <sys/statvfs.h>

#include <limits>

std::optional<std::uint64_t> FreeBytesOnDisk(const std::filesystem::path& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
  const std::uint64_t blockBytes = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  const auto blocks = static_cast<std::uint64_t>(info.f_bavail);
  // Beyond 64 bits is more room than any save can ask for.
  if (blockBytes != 0 && blocks > std::numeric_limits<std::uint64_t>::max() / blockBytes) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return blocks * blockBytes;
}
