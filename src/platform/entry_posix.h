#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/entry.h"

// For the POSIX forms of the platform only: an entry from what stat told of it.
Entry EntryFromStat(const struct stat& info);

// Calls take with the name of every entry of the open folder fd ("." and ".." left out), and
// closes fd. Fails when the folder cannot be listed to its end ("cannot list F: ...").
Status ListNames(int fd, const std::filesystem::path& folder, const std::function<void(const std::string&)>& take);
