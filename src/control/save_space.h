#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/free_space.h"

struct SavePlan;

// Whether a save has room on the run folder's file system, checked before it writes.
struct SaveSpace {
  std::uint64_t needed = 0;                // the estimate of what the save writes
  std::optional<std::uint64_t> available;  // free bytes; none when the system cannot tell
  Status unknownWhy = Status::Ok();        // why it cannot, when it said
  // A file system that cannot tell is not held against the save: a write that fails
  // still ends it with "Save error".
  bool Enough() const { return !available || needed <= *available; }
};

// The log line of a save whose free space was not checked, without its line end: "Free
// space not checked: " and the system's reason; empty when it was checked.
std::string UncheckedSpaceText(const SaveSpace& space);

// The save status text of the refusal.
inline constexpr std::string_view kNotEnoughSpaceText = "Not enough disk space";

// Asks for the free bytes of the file system that holds a folder; none (and why) when it
// cannot.
using FreeSpaceQuery = std::function<FreeSpace(const std::filesystem::path& folder)>;

// Estimates what the save of a plan writes (the monitors of the range with an input file,
// the light controller unless tube files are written, each sampled; see
// EstimateOutputBytes) and asks freeBytes about the plan's run folder, or about the folder
// that will hold it while it does not exist yet.
SaveSpace CheckSaveSpace(const SavePlan& plan, const FreeSpaceQuery& freeBytes = FreeBytesOnDisk);

// The batch program's message: "Not enough disk space: the save needs about N bytes, F
// bytes are free in FOLDER".
std::string DescribeSpaceShortfall(const SaveSpace& space, const std::filesystem::path& folder);
