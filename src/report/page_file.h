#pragma once

#include <filesystem>

#include "base/status.h"

// Whether a page may be written at path: nothing stands there yet, or a regular file does
// (a link, a FIFO, a device or a folder is refused: the page never replaces or writes
// through anything else), and the name fits the file system's limit. Cheap; asked before
// the page is built, and again by ReportFiles as its files are made and placed.
Status CheckPageTarget(const std::filesystem::path& path);
