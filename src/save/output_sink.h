#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "platform/folder_handle.h"
#include "save/background_sync.h"

// Where the writers put their bytes. A writer appends text with Write and ends with
// Close; both report failure, and a sink whose Write or Close failed has lost data. Tests
// give the writers memory instead of files through the same interface.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual Status Write(std::string_view text) = 0;
  // Flushes what is buffered and releases the file; its text is on the disk before the file
  // takes its name (OutputFolder::Place). Called once; after a failure of Write it still
  // releases the file (and reports the failure again).
  virtual Status Close() = 0;
};

// A folder that receives output files by name: what a writer sees. A file is whole or
// absent: Create starts its new text apart from the name, and only Place, after its sink was
// closed, puts it under the name (replacing what stood there); Discard drops the new text
// and leaves the name as it was.
class OutputFolder {
 public:
  virtual ~OutputFolder() = default;
  // Starts a file anew. On failure sink stays empty and the status says why.
  virtual Status Create(const std::string& name, std::unique_ptr<OutputSink>& sink) = 0;
  // Puts a created file, its sink closed, under its name.
  virtual Status Place(const std::string& name) = 0;
  // Drops the new text of a created file that was not placed; nothing for other names.
  virtual void Discard(const std::string& name) = 0;
  // Removes the file that stands under the name (an earlier save's); a missing one is fine.
  virtual Status Remove(const std::string& name) = 0;
};

// The folder a whole save pass writes in, beneath the monitors' TrackedFolders, which place
// each monitor's files through it at the monitor's turn. Every call is to be answered: a
// folder that passes calls on to another passes on each one.
class PassFolder : public OutputFolder {
 public:
  // Waits until the text of a created file, its sink closed, is on the disk: Ok, or why not
  // (Place would fail the same way). Place waits for it too.
  virtual Status Written(const std::string& name) = 0;
  // Something stands under the name (an earlier save's file, most likely).
  virtual bool Holds(const std::string& name) = 0;
  // Forces the names placed and removed so far to the disk.
  virtual Status Sync() = 0;
  // Frees the files that placing and removing took the names of. A folder may keep them
  // until this is called, since freeing a file's data can wait for the disk: a caller that
  // places under a lock calls this after letting it go.
  virtual void ReleaseReplaced() = 0;
  // After the last file: the folder still stands where it was named (and its name is on
  // the disk).
  virtual Status CheckInPlace() = 0;
};

// Files in a folder of the file system. Each file collects its text in a buffer of
// kBufferBytes and writes it in whole blocks into a temporary beside its name (see
// TemporaryFile). Close hands the temporary to a thread that forces it to the disk (see
// BackgroundSync), so the writer goes on meanwhile; Place waits for that, then renames it
// over the name; Sync forces the folder. Every write, sync and rename is checked.
//
// Nothing is ever written through a symbolic link, and no input file is ever written: the
// folder is opened without following a link (a folder that is a link fails), and a folder
// that is the input folder is refused. A rename replaces whatever stands under the name (a
// link, a file that has further names, a pipe), so the new text never reaches anything
// outside the folder. A name that is one of the input files (the same file, under any
// name) or a folder is refused before anything is written.
class DiskFolder final : public PassFolder {
 public:
  static constexpr std::size_t kBufferBytes = 128 << 10;

  // inputFolder: the folder whose files must never be written; empty for none. The folder
  // is opened at the first file.
  explicit DiskFolder(std::filesystem::path folder, std::filesystem::path inputFolder = {});
  // Writes through a folder opened already (a save's claimed run folder), which must
  // outlive this object.
  DiskFolder(const FolderHandle& folder, std::filesystem::path inputFolder);
  // Removes the temporaries of files that were never placed.
  ~DiskFolder() override;
  DiskFolder(const DiskFolder&) = delete;
  DiskFolder& operator=(const DiskFolder&) = delete;

  Status Create(const std::string& name, std::unique_ptr<OutputSink>& sink) override;
  Status Written(const std::string& name) override;
  Status Place(const std::string& name) override;
  void Discard(const std::string& name) override;
  Status Remove(const std::string& name) override;
  bool Holds(const std::string& name) override;
  Status Sync() override;
  void ReleaseReplaced() override;
  Status CheckInPlace() override;

 private:
  // Opens the folder once, for all files of the pass, and learns the input files.
  Status OpenFolder();
  bool IsInputFile(const FileIdentity& id) const;
  Status Refused(const std::string& name, const char* why) const;
  void KeepReplaced(HeldFile file);

  std::filesystem::path folder_;
  std::filesystem::path inputFolder_;
  FolderHandle ownHandle_;                    // opened here when no folder was given
  const FolderHandle* handle_ = &ownHandle_;  // what every name goes through
  bool ready_ = false;                        // the folder is open and the input files known
  std::vector<FileIdentity> inputFiles_;
  std::map<std::string, std::string> temporaries_;  // name -> its temporary, until placed
  std::mutex replacedGuard_;
  std::vector<HeldFile> replaced_;  // what Place and Remove took the names of
  BackgroundSync sync_;             // ends first: its files refer to handle_
};
