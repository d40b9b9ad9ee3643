#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "base/status.h"

// What the file system says about its free space: the bytes, or none and why not.
struct FreeSpace {
  // From the bytes alone (none: the system cannot tell, without a reason given).
  FreeSpace(std::optional<std::uint64_t> freeBytes = std::nullopt, Status why = Status::Ok())
      : bytes(freeBytes), failure(std::move(why)) {}

  std::optional<std::uint64_t> bytes;
  Status failure;  // why bytes is none, when the system said
};

// The bytes an unprivileged user may still write on the file system that holds folder;
// none, with the system's reason, when it cannot tell. On Windows: the bytes
// GetDiskFreeSpaceExW gives the caller, quotas counted.
FreeSpace FreeBytesOnDisk(const std::filesystem::path& folder);
