/*
 * Finds the fixture and real-data folders from paths fixed at build time through ZFS_TEST_DATA_DIR
 * and ZFS_REALDATA_DIR. It also decides whether missing real data skips the tests or fails them.
 */
#include "support/test_folders.h"

#include <cstdlib>
#include <string_view>

namespace zfstest {

namespace fs = std::filesystem;

fs::path DataFolder(const std::string& name) { return fs::path(ZFS_TEST_DATA_DIR) / name; }

// lexically_normal resolves the ".." parts, so the message names the folder plainly.
fs::path RealDataFolder() { return fs::path(ZFS_REALDATA_DIR).lexically_normal(); }

std::string MissingRealData() {
  const fs::path folder = RealDataFolder();
  std::error_code error;
  // With the error_code overload, a path that cannot be checked counts as missing instead of
  // throwing.
  if (fs::is_directory(folder, error)) return {};
  return "no real recordings: the folder " + folder.string() +
         " is absent (set ZFS_REALDATA_DIR when configuring to read them from elsewhere)";
}

bool RealDataRequired() {
  const char* ci = std::getenv("CI");
  // Only the exact text "true" counts; an unset CI, or values such as "1" or "TRUE", leave real
  // data optional.
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace zfstest
