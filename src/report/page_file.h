#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include "save/save_status.h"

// Whether a page may be written at path: nothing stands there yet, or a regular file does
// (a link, a FIFO, a device or a folder is refused: the page never replaces or writes
// through anything else), and the name fits the file system's limit. Cheap; asked before
// the page is built, and again by WriteFileWhole.
SaveStatus CheckPageTarget(const std::filesystem::path& path);

// Writes text to path whole or not at all: into a temporary beside it (TemporaryFile),
// forced to the disk, then renamed over path, and the folder forced to the disk too. A
// page it replaces keeps its permission bits. Temporaries of path that an earlier writer
// left behind when it was killed are removed first. When cancel is given and reads true
// before the rename, nothing is written ("cancelled"). On failure or cancel nothing is
// left behind and path is as it was; the status says what failed.
SaveStatus WriteFileWhole(const std::filesystem::path& path, std::string_view text,
                          const std::atomic<bool>* cancel = nullptr);
