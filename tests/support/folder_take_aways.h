#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace zfstest {

// The ways an input folder goes away under a pass, for the tests that show a pass failing
// the files it set out to read: renamed or removed while it runs, or renamed before it begins.
struct FolderTakeAway {
  const char* name;
  std::function<void(const std::filesystem::path& folder)> takeAway;
  bool beforeThePass = false;
};

inline std::vector<FolderTakeAway> FolderTakeAways() {
  const auto rename = [](const std::filesystem::path& folder) {
    std::filesystem::rename(folder, folder.string() + "-moved");
  };
  return {
      {.name = "renamed", .takeAway = rename},
      {.name = "removed", .takeAway = [](const std::filesystem::path& folder) { std::filesystem::remove_all(folder); }},
      {.name = "renamed before the pass begins", .takeAway = rename, .beforeThePass = true},
  };
}

}  // namespace zfstest
