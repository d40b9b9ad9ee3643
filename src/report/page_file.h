#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "save/save_status.h"

// Writes text to path whole or not at all: into a fresh file beside it (created
// exclusively, never through a link), flushed to the disk, then renamed over path. A link
// at path is replaced, not followed. On failure nothing is left behind and path is as it
// was; the status says what failed.
SaveStatus WriteFileWhole(const std::filesystem::path& path, std::string_view text);
