#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// The bytes an unprivileged user may still write on the file system that holds folder;
// none when the system cannot tell.
std::optional<std::uint64_t> FreeBytesOnDisk(const std::filesystem::path& folder);
