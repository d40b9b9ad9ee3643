#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "base/status.h"

// The files of one report (its page, its table), each written whole and all placed
// together: no file replaces what stands under its name unless every one of them was
// written and forced to the disk. Open, Write each, Place (or Discard).
//
// Each file is written into a temporary beside it (TemporaryFile). The temporaries are made
// by Open, before any text exists, so that a target that cannot take a file (a folder the
// user cannot write, a full name table) fails there and then, not after the work. Failures
// name the file concerned and the system's reason.
class ReportFiles {
 public:
  ReportFiles();
  // Removes the temporaries not placed.
  ~ReportFiles();
  ReportFiles(const ReportFiles&) = delete;
  ReportFiles& operator=(const ReportFiles&) = delete;

  // For each path, in order: refuses what CheckPageTarget refuses, opens its folder, removes
  // the temporaries of its name that killed writers left, and makes its temporary. The paths
  // must differ. On failure nothing of this call is left behind.
  Status Open(const std::vector<std::filesystem::path>& paths);
  // Writes text as the whole new text of the file of that index (its place in Open's paths)
  // and forces it to the disk. On failure that file's temporary is gone and the others wait
  // for Discard; no name is touched.
  Status Write(std::size_t index, std::string_view text);
  // Looks at every target again (what stands there now is what will be replaced), then
  // renames the temporaries over their names in Open's order, then forces each folder to the
  // disk. A target refused on the second look fails before any rename: every name holds what
  // it held. A rename that fails leaves the files before it placed and those from it on as
  // they were; the status names the file whose rename failed.
  Status Place();
  // Removes the temporaries not placed; the names keep what they held.
  void Discard();

 private:
  struct File;
  std::vector<std::unique_ptr<File>> files_;
};
