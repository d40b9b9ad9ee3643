#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Reads up to count bytes of a regular file from offset into bytes, and its size into size.
// Anything but a regular file (a FIFO, a device, also behind a link) is refused without
// waiting on it. False when nothing could be read that way.
bool ReadFileRange(const std::filesystem::path& file, std::uint64_t offset, std::size_t count, std::string& bytes,
                   std::uint64_t& size);
