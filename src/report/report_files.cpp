/*
 * Writes a report's files through temporaries and places them all or none. Each path gets a File
 * holding its folder handle, its temporary and two flags: made means the temporary exists with
 * text to come, and placed means it was renamed. Open must come first and makes every temporary,
 * Write fills and syncs one, and Place checks every target before renaming any, then syncs each
 * folder once. Discard, also run by the destructor, removes only the temporaries that were made
 * but not placed.
 */
#include "report/report_files.h"

#include <string>

#include "base/path_text.h"
#include "platform/folder_handle.h"
#include "platform/temporary_file.h"
#include "report/page_file.h"

struct ReportFiles::File {
  std::filesystem::path path;
  FolderHandle folder;      // declared before the temporary, which must not outlive it
  TemporaryFile temporary;  // its name is empty until it was made
  bool made = false;
  bool placed = false;
};

ReportFiles::ReportFiles() = default;

ReportFiles::~ReportFiles() { Discard(); }

Status ReportFiles::Open(const std::vector<std::filesystem::path>& paths) {
  Discard();
  for (const std::filesystem::path& path : paths) {
    if (Status usable = CheckPageTarget(path); !usable.IsOk()) {
      Discard();
      return usable;
    }
    // The entry is added before its folder opens, so a failure's Discard clears it; because made
    // is still false, Discard does not ask it to remove a temporary.
    File& file = *files_.emplace_back(std::make_unique<File>());
    file.path = path;
    Status made = file.folder.Open(path.parent_path());
    const std::string name = PathText(path.filename());
    if (made.IsOk()) {
      // Leftovers are removed only after the folder is open, and before the new temporary takes a
      // name.
      RemoveStaleTemporaries(file.folder, name);
      made = file.temporary.Create(file.folder, name);
    }
    if (!made.IsOk()) {
      Discard();
      return made;
    }
    file.made = true;
  }
  return Status::Ok();
}

Status ReportFiles::Write(std::size_t index, std::string_view text) {
  if (index >= files_.size() || !files_[index]->made) return Status::Error("no file to write");
  File& file = *files_[index];
  Status written = file.temporary.Write(text);
  if (written.IsOk()) written = file.temporary.Sync();
  if (!written.IsOk()) {
    // A failed write drops the temporary and clears made, so Place then fails with "not written"
    // before any rename.
    file.temporary.Discard();
    file.made = false;
  }
  return written;
}

Status ReportFiles::Place() {
  Status placed = Status::Ok();
  for (const std::unique_ptr<File>& file : files_) {
    // Every target is checked before the first rename, so a refusal leaves every name as it was.
    placed = file->made ? CheckPageTarget(file->path) : Status::Error("not written:", file->path);
    if (!placed.IsOk()) {
      Discard();
      return placed;
    }
  }
  for (const std::unique_ptr<File>& file : files_) {
    placed = file->temporary.Place();
    if (!placed.IsOk()) break;
    file->placed = true;
    // The text was synced by Write, so a failure to close does not undo the placing.
    [[maybe_unused]] const Status closed = file->temporary.Close();  // the text is on the disk already
  }
  // Each folder once, also after a failed rename: the names placed reach the disk.
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const auto placedBefore = [&](std::size_t j) {
      return files_[j]->placed && files_[j]->folder.Id() == files_[i]->folder.Id();
    };
    // A folder is synced only at the first placed file in it: a page and a table in one folder
    // give one sync.
    bool skip = !files_[i]->placed;  // nothing placed there, or its folder synced already
    for (std::size_t j = 0; j < i && !skip; ++j) skip = placedBefore(j);
    if (skip) continue;
    // The first failure is kept, so a failed rename is reported ahead of a later folder sync
    // failure.
    if (Status folder = files_[i]->folder.Sync(); !folder.IsOk() && placed.IsOk()) placed = folder;
  }
  // Files already placed stay placed; Discard removes only the temporaries that were not renamed.
  if (!placed.IsOk()) Discard();
  return placed;
}

void ReportFiles::Discard() {
  for (const std::unique_ptr<File>& file : files_) {
    if (file->made && !file->placed) file->temporary.Discard();
  }
  files_.clear();
}
