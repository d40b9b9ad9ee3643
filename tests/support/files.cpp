/*
 * Reads, writes and lists files for the tests, throwing std::runtime_error when a file cannot be
 * read or written, so that a test fails instead of comparing against nothing. WriteFile and
 * AppendFile both go through Write and differ only in the open mode they pass. FilesOf reads each
 * entry through ReadFile. UnwritableFolder tests /sys by trying to make a file in it.
 */
#include "support/files.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace zfstest {

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, std::string_view text, std::ios::openmode mode) {
  std::ofstream out(path, std::ios::binary | mode);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // The stream is checked after close(), so a failure to flush the buffered bytes counts as well
  // as a failed open or write.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  // The file is opened binary, so every byte is kept as it is, CRs and NULs included.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, std::string_view text) { Write(path, text, std::ios::trunc); }

void AppendFile(const fs::path& path, std::string_view text) { Write(path, text, std::ios::app); }

void SetAtRest(const fs::path& path) {
  // The file's change time is set to one hour before the current time on the file system's own
  // clock.
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  // directory_iterator also yields subfolders, so their names are in the set too; the set keeps
  // the names sorted.
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::map<std::string, std::string> FilesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return files;
}

void CopyFiles(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(from)) {
    // copy_file with default options throws when the target file already exists, so the target
    // folder should hold none of these names.
    if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
  }
}

fs::path UnwritableFolder() {
  const fs::path folder = "/sys";
  std::error_code error;
  // Without a /sys folder there is nothing to offer. The error_code overload makes a failed check
  // return false instead of throwing.
  if (!fs::is_directory(folder, error)) return {};
  const fs::path probe = folder / ".zfs-write-probe";
  // If a file can be made, the folder is writable after all, for example when running as root
  // somewhere /sys is not the kernel's. The probe is removed so the check leaves nothing behind,
  // and no folder is offered.
  if (std::ofstream(probe).is_open()) {
    fs::remove(probe, error);
    return {};
  }
  return folder;
}

}  // namespace zfstest
