#pragma once

#include <filesystem>

// A path as the user gave it, made absolute: the current folder put before a relative
// path, "." and ".." steps and a trailing separator taken out, and no link resolved, so
// that a folder reached through a link keeps the link's name. The path as it stands when
// the current folder cannot be told.
std::filesystem::path AbsoluteAsGiven(const std::filesystem::path& path);
