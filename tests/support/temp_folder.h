#pragma once

#include <filesystem>
#include <string>

namespace zfstest {

// A fresh folder of its own under the system's temporary folder (zfs-<stem>-XXXXXX), removed
// with everything in it when it goes. Unique across processes, since the same tests run at
// once from several build folders. Throws std::runtime_error when it cannot be made.
class TempFolder {
 public:
  explicit TempFolder(const std::string& stem = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A temporary folder holding a copy of the files of a fixture folder as <root>/<inputName>,
// so that whatever a pass makes beside its input (run folders, report pages) lands in the
// temporary folder, never in the source tree.
class Workspace {
 public:
  explicit Workspace(const std::filesystem::path& fixture, const std::string& inputName = "input");

  const std::filesystem::path& Root() const { return root_.Path(); }
  const std::filesystem::path& Input() const { return input_; }

 private:
  TempFolder root_;
  std::filesystem::path input_;
};

}  // namespace zfstest
