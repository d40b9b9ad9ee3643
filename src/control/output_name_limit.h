#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/save_context.h"

// The length in bytes of the longest name a save with these settings creates: the run
// folder itself, or the longest output file name of the mode the types and channelFiles
// choose (monitor 120's file, its tube or channel files, the light file), with the type
// tag when typeInName. context is the save's, as NormaliseOutputTypes made it.
std::size_t LongestSaveName(std::string_view runName, const SaveContext& context, bool typeInName);

// Whether every name of such a save fits the file system's limit for one name in folder,
// the folder that receives the run folder (pathconf's name maximum; 255 when the system
// does not say). Checked before anything is created, so that a save is never refused
// half-way by a name the file system cannot hold.
bool SaveNamesFit(const std::filesystem::path& folder, std::string_view runName, const SaveContext& context,
                  bool typeInName);

// The type tag that every file name of such a save would carry, when it cannot stand in a
// file name (see FitsInFileName: a NUL, a "/", a control byte ... taken from the files);
// none when it can, or when typeInName leaves the type out of the names. Checked before
// anything is created, so that no file name ever becomes a path or is cut short.
std::optional<std::string> UnfitNameTypeTag(const SaveContext& context, bool typeInName);
