#pragma once

#include <cstddef>
#include <filesystem>

// The longest name, in bytes, that the file system holding folder keeps for one entry of
// it; 255, the common limit, when the system does not say. On Windows the limit of
// GetVolumeInformationW counts UTF-16 units: a form there tells bytes of the UTF-8 name.
std::size_t NameMax(const std::filesystem::path& folder);
