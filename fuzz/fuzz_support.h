#pragma once

// Small helpers shared by the fuzz harnesses.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/files.h"

// Stops the run with a message; libFuzzer records the input that got here.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline std::filesystem::path& ScratchPath() {
  static std::filesystem::path path;
  return path;
}

inline void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchPath(), ignored);
}

// A folder of this process for the files a harness writes: under ZFS_FUZZ_SCRATCH when set
// (scripts/fuzz.sh points it at memory and removes it after a crash too), else under
// memory-backed /dev/shm or the temporary folder. Made once, reused for every input.
inline const std::filesystem::path& ScratchFolder() {
  std::filesystem::path& folder = ScratchPath();
  if (folder.empty()) {
    const char* given = std::getenv("ZFS_FUZZ_SCRATCH");
    const std::filesystem::path base = given != nullptr && *given != '\0' ? std::filesystem::path(given)
                                       : std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    folder = base / ("zfs-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::atexit(RemoveScratch);
  }
  return folder;
}

// Writes a file at rest: one written moments ago counts as still being written, and its last
// line without a line end would be held back. A failure throws, which ends the run.
inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  zfstest::WriteFile(path, bytes);
  zfstest::SetAtRest(path);
}

}  // namespace fuzz
