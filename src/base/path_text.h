#pragma once

#include <filesystem>
#include <string>

// A path as UTF-8 text, for the log, messages and pages. On POSIX systems these are the
// bytes of the name as they are; where the system keeps names in another form (Windows'
// wide names) they are converted, never passed through a narrow code page that may lack
// the name's characters.
std::string PathText(const std::filesystem::path& path);
