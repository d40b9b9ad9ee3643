#include "report/page_file.h"

#include "base/path_text.h"
#include "platform/folder_handle.h"
#include "platform/name_limit.h"
#include "platform/output_target.h"
#include "platform/temporary_file.h"

SaveStatus CheckPageTarget(const std::filesystem::path& path) {
  if (SaveStatus usable = CheckOutputTarget(OutputTarget::kPage, path, LookAt(path)); !usable.IsOk()) return usable;
  const std::size_t nameMax = NameMax(path.parent_path());
  if (PathText(path.filename()).size() > nameMax) {
    return SaveStatus::Error("cannot create", path,
                             "the name is longer than the " + std::to_string(nameMax) + " bytes the file system holds");
  }
  return SaveStatus::Ok();
}

SaveStatus WriteFileWhole(const std::filesystem::path& path, std::string_view text, const std::atomic<bool>* cancel) {
  if (SaveStatus usable = CheckPageTarget(path); !usable.IsOk()) return usable;
  FolderHandle folder;
  if (SaveStatus opened = folder.Open(path.parent_path()); !opened.IsOk()) return opened;
  const std::string name = PathText(path.filename());
  RemoveStaleTemporaries(folder, name);
  TemporaryFile file;
  if (SaveStatus created = file.Create(folder, name); !created.IsOk()) return created;
  SaveStatus written = file.Write(text);
  if (written.IsOk()) written = file.Sync();
  if (written.IsOk() && cancel != nullptr && cancel->load()) written = SaveStatus::Error("cancelled:", path);
  // Looked at again just before the rename: what stands there now is what it replaces.
  if (written.IsOk()) written = CheckPageTarget(path);
  if (written.IsOk()) written = file.Place();
  if (!written.IsOk()) {
    file.Discard();
    return written;
  }
  [[maybe_unused]] const SaveStatus closed = file.Close();  // the text is on the disk already
  return folder.Sync();
}
