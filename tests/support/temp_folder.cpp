/*
 * Makes uniquely named temporary folders with mkdtemp and removes them with their contents when
 * they go. Workspace builds on one, copying a fixture's files into a subfolder of it.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "support/files.h"

namespace zfstest {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& stem) {
  std::string pattern = (fs::temp_directory_path() / ("zfs-" + stem + "-XXXXXX")).string();
  // mkdtemp fills in the XXXXXX of the buffer in place, so afterwards pattern holds the name of
  // the folder it made.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
  // left where it is.
  fs::remove_all(path_, ignored);
}

Workspace::Workspace(const fs::path& fixture, const std::string& inputName)
    : root_("workspace"), input_(root_.Path() / inputName) {
  fs::create_directory(input_);
  // The input folder is new and empty, so copy_file finds no existing name to throw on.
  CopyFiles(fixture, input_);
}

}  // namespace zfstest
