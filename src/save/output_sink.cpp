/*
 * Writes output files to a folder. Each FileSink buffers a writer's text and writes it to a
 * TemporaryFile; its Close hands the file to BackgroundSync. DiskFolder opens its folder at first
 * use and records the identities of the input files. Create refuses input files and makes a
 * temporary, and Place waits for that temporary's sync before renaming it over the name. The
 * temporaries_ map pairs each name with its temporary until the file is placed or discarded, and
 * the destructor removes whatever temporaries are left. Files that lose their names are held until
 * ReleaseReplaced.
 */
#include "save/output_sink.h"

#include <utility>

#include "platform/entry.h"
#include "platform/output_target.h"
#include "platform/temporary_file.h"

namespace {

class FileSink final : public OutputSink {
 public:
  FileSink(std::unique_ptr<TemporaryFile> file, BackgroundSync& sync) : file_(std::move(file)), sync_(sync) {
    buffer_.reserve(DiskFolder::kBufferBytes);
  }

  Status Write(std::string_view text) override {
    // Example with the 128 KiB limit: a buffer holding 100 KiB plus 40 KiB of new text is flushed
    // first, then the 40 KiB is appended.
    if (buffer_.size() + text.size() > DiskFolder::kBufferBytes) {
      Status flushed = Flush();
      if (!flushed.IsOk()) return flushed;
    }
    // Text of a full buffer or more skips the now empty buffer and goes straight to the file.
    if (text.size() >= DiskFolder::kBufferBytes) {
      return file_->Write(text);
    }
    buffer_.append(text);
    return Status::Ok();
  }

  Status Close() override {
    Status flushed = Flush();
    // Swapping with an empty string frees the buffer's memory, which clear would keep.
    std::string().swap(buffer_);
    if (!flushed.IsOk()) {
      // After a failed flush the file is closed but never handed to the sync, and the flush
      // failure is what gets reported.
      [[maybe_unused]] const Status closed = file_->Close();
      return flushed;
    }
    // The name is read before file_ is moved into the sync.
    const std::string name = file_->FinalName();
    sync_.Hand(name, std::move(file_));
    return Status::Ok();
  }

 private:
  Status Flush() {
    if (buffer_.empty()) return Status::Ok();
    Status written = file_->Write(buffer_);
    buffer_.clear();
    return written;
  }

  std::unique_ptr<TemporaryFile> file_;
  BackgroundSync& sync_;
  std::string buffer_;
};

}  // namespace

DiskFolder::DiskFolder(std::filesystem::path folder, std::filesystem::path inputFolder)
    : folder_(std::move(folder)), inputFolder_(std::move(inputFolder)) {}

DiskFolder::DiskFolder(const FolderHandle& folder, std::filesystem::path inputFolder)
    : folder_(folder.Path()), inputFolder_(std::move(inputFolder)), handle_(&folder) {}

DiskFolder::~DiskFolder() {
  // What was never placed is dropped: none of it needs to reach the disk.
  for (const auto& [name, temporary] : temporaries_) {
    // The sync forgets the name before its temporary is removed.
    sync_.Forget(name);
    [[maybe_unused]] const Status removed = handle_->Remove(temporary);
  }
}

Status DiskFolder::Refused(const std::string& name, const char* why) const {
  return Status::Error("refused to write", folder_ / name, why);
}

bool DiskFolder::IsInputFile(const FileIdentity& id) const {
  for (const FileIdentity& input : inputFiles_) {
    if (input == id) return true;
  }
  return false;
}

Status DiskFolder::OpenFolder() {
  if (ready_) return Status::Ok();
  if (!handle_->IsOpen()) {
    // ownHandle_ is opened only when no open folder was given, because handle_ points at
    // ownHandle_ in that case.
    if (Status opened = ownHandle_.Open(folder_); !opened.IsOk()) return opened;
  }
  std::vector<FileIdentity> inputs;
  if (!inputFolder_.empty()) {
    const Entry input = LookAt(inputFolder_, true);
    // Identities are compared, so the input folder is refused even when it is reached by another
    // path.
    if (input.kind == EntryKind::kFolder && input.id == handle_->Id()) {
      ownHandle_.Close();
      return Status::Error("refused to write into", folder_, "it is the input folder");
    }
    // Both the names and, for links, what they lead to: a save reads the latter.
    for (const std::string& name : FolderEntryNames(inputFolder_)) {
      for (const bool follow : {false, true}) {
        const Entry entry = LookAt(inputFolder_ / name, follow);
        if (entry.kind != EntryKind::kMissing) inputs.push_back(entry.id);
      }
    }
  }
  // ready_ is set only on success, so a failed open is tried again at the next call.
  inputFiles_ = std::move(inputs);
  ready_ = true;
  return Status::Ok();
}

Status DiskFolder::Create(const std::string& name, std::unique_ptr<OutputSink>& sink) {
  sink.reset();
  Status ready = OpenFolder();
  if (!ready.IsOk()) return ready;
  const Entry entry = handle_->Look(name);
  // The check is by identity, so an input file is refused under any name it has in this folder.
  if (entry.kind != EntryKind::kMissing && IsInputFile(entry.id)) return Refused(name, "it is an input file");
  if (Status usable = CheckOutputTarget(OutputTarget::kRunFolderFile, folder_ / name, entry); !usable.IsOk()) {
    return usable;
  }
  auto file = std::make_unique<TemporaryFile>();
  Status created = file->Create(*handle_, name);
  if (!created.IsOk()) return created;
  // Called only after the new temporary exists, so a failed Create leaves the earlier one in
  // place.
  Discard(name);  // a file of the name begun earlier in this pass and never placed
  temporaries_[name] = file->Name();
  sink = std::make_unique<FileSink>(std::move(file), sync_);
  return Status::Ok();
}

Status DiskFolder::Written(const std::string& name) { return sync_.Await(name); }

Status DiskFolder::Place(const std::string& name) {
  const auto found = temporaries_.find(name);
  if (found == temporaries_.end()) return Status::Error("nothing to place as", folder_ / name);
  // A file whose sync failed stays unplaced however often it is placed.
  if (Status written = sync_.Await(name); !written.IsOk()) return written;
  // The old file is held across the rename so its data is freed later, in ReleaseReplaced.
  HeldFile replaced = handle_->Hold(name);
  Status placed = handle_->Rename(found->second, name);
  if (!placed.IsOk()) return placed;
  KeepReplaced(std::move(replaced));
  sync_.Forget(name);
  temporaries_.erase(found);
  return Status::Ok();
}

void DiskFolder::Discard(const std::string& name) {
  const auto found = temporaries_.find(name);
  if (found == temporaries_.end()) return;
  sync_.Forget(name);
  [[maybe_unused]] const Status removed = handle_->Remove(found->second);
  temporaries_.erase(found);
}

Status DiskFolder::Remove(const std::string& name) {
  Status ready = OpenFolder();
  if (!ready.IsOk()) return ready;
  HeldFile removed = handle_->Hold(name);
  Status gone = handle_->Remove(name);
  if (gone.IsOk()) KeepReplaced(std::move(removed));
  return gone;
}

bool DiskFolder::Holds(const std::string& name) {
  // A folder that cannot be opened holds nothing this save could place over.
  if (!OpenFolder().IsOk()) return false;
  return handle_->Look(name).kind != EntryKind::kMissing;
}

void DiskFolder::KeepReplaced(HeldFile file) {
  if (!file.IsHeld()) return;
  std::lock_guard lock(replacedGuard_);
  replaced_.push_back(std::move(file));
}

void DiskFolder::ReleaseReplaced() {
  std::vector<HeldFile> replaced;
  {
    std::lock_guard lock(replacedGuard_);
    // The held files are taken under the lock but freed when the local vector goes out of scope,
    // after the lock is released.
    replaced.swap(replaced_);
  }
  // Each file's data is freed as its hold ends, here.
}

Status DiskFolder::Sync() {
  // A folder that was never opened had nothing placed in it, so there is nothing to sync.
  if (!ready_) return Status::Ok();
  return handle_->Sync();
}

Status DiskFolder::CheckInPlace() {
  if (!ready_) return Status::Ok();
  if (!handle_->StillAt()) {
    return Status::Error("cannot finish", folder_, "the run folder was moved or removed while the save ran");
  }
  // The run folder's own name, made for this save, must be on the disk as well.
  return SyncFolderAt(folder_.parent_path());
}
