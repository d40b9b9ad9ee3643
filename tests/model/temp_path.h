#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

// A path in the temporary folder that no other test process uses: the same tests may run
// at once from several build folders on one machine.
inline std::filesystem::path UniqueTempPath(const std::string& stem) {
  static std::atomic<int> counter{0};
  return std::filesystem::temp_directory_path() /
         ("zfs-" + stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}
