#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace zfstest {

// The bytes of a file. Throws std::runtime_error when it cannot be read, so that a missing
// file never compares equal to an empty one.
std::string ReadFile(const std::filesystem::path& path);

// Makes (or empties) the file and writes text into it; AppendFile adds text at its end. Both
// throw std::runtime_error when the file cannot be written.
void WriteFile(const std::filesystem::path& path, std::string_view text);
void AppendFile(const std::filesystem::path& path, std::string_view text);

// Sets the file's last change an hour back. The passes take a file changed moments ago for
// one still being written and hold back its last line when it has no line end.
void SetAtRest(const std::filesystem::path& path);

// The names of the entries of a folder.
std::set<std::string> FileNames(const std::filesystem::path& folder);

// Every file of a folder, by name, with its bytes.
std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder);

// Copies the regular files of a folder (not its subfolders) into another, existing one.
void CopyFiles(const std::filesystem::path& from, const std::filesystem::path& to);

// A folder in which no file can be made, by root neither (a folder of the kernel's own, such
// as /sys), or an empty path when this machine has none.
std::filesystem::path UnwritableFolder();

}  // namespace zfstest
