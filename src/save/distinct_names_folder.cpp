/*
 * Checks each name and records it under a lock before passing creation on. Only successful
 * placements are recorded.
 */
#include "save/distinct_names_folder.h"

#include <string_view>

#include "model/display_escape.h"

namespace {

bool IsPlainFileName(std::string_view name) {
  // The two-byte view holds both "/" and NUL; a plain literal would end at the NUL.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\0", 2)) == name.npos;
}

Status Refused(const std::string& name, const char* why) {
  return Status::Error("refused to create " + EscapeForDisplay(name), {}, why);
}

}  // namespace

Status DistinctNamesFolder::Create(const std::string& name, std::unique_ptr<OutputSink>& sink) {
  if (!IsPlainFileName(name)) return Refused(name, "not a plain file name");
  {
    std::lock_guard lock(guard_);
    // The name is recorded before the inner Create runs, so a name whose creation fails still
    // cannot be created again. The lock covers only the set.
    if (!created_.insert(name).second) return Refused(name, "this save has created a file of that name already");
  }
  return folder_.Create(name, sink);
}

Status DistinctNamesFolder::Place(const std::string& name) {
  Status placed = folder_.Place(name);
  if (placed.IsOk()) {
    std::lock_guard lock(guard_);
    // Set only after a successful Place.
    anyPlaced_ = true;
  }
  return placed;
}

bool DistinctNamesFolder::AnyPlaced() const {
  std::lock_guard lock(guard_);
  return anyPlaced_;
}
