#pragma once

#include <filesystem>
#include <string>

namespace zfstest {

// A fixture folder of tests/data, each named for the fault it shows.
std::filesystem::path DataFolder(const std::string& name);

// The folder of real recordings (ZFS_REALDATA_DIR, ../shared/realdata beside the source
// tree by default). A clone on another machine has none.
std::filesystem::path RealDataFolder();

// Empty when the real recordings are there; else a message naming the folder that is missing.
std::string MissingRealData();

// Whether a run must have the real recordings: on CI (the environment variable CI is
// "true") a missing folder fails the tests instead of skipping them.
bool RealDataRequired();

}  // namespace zfstest
