#pragma once

#include <cstddef>
#include <filesystem>

// The longest name, in bytes, that the file system holding folder keeps for one entry of
// it; 255, the common limit, when the system does not say.
std::size_t NameMax(const std::filesystem::path& folder);
