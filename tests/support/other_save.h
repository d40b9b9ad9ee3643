#pragma once

#include <filesystem>

#include "base/status.h"
#include "platform/folder_handle.h"

namespace zfstest {

// Another save's claim on a run folder, taken as a save start takes it: the folder opened
// and locked through one handle. Asked again, the handle is opened anew first.
inline LockOutcome ClaimAsAnotherSave(FolderHandle& handle, const std::filesystem::path& folder) {
  handle.Close();
  if (!handle.Open(folder).IsOk()) return LockOutcome::kFailed;
  Status failure = Status::Ok();
  return handle.Lock(failure);
}

}  // namespace zfstest
