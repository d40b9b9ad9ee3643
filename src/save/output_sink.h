#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "save/save_status.h"

// Where the writers put their bytes. A writer appends text with Write and ends with
// Close; both report failure, and a sink whose Write or Close failed has lost data. Tests
// give the writers memory instead of files through the same interface.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual SaveStatus Write(std::string_view text) = 0;
  // Flushes what is buffered and releases the file. Called once; after a failure of Write
  // it still releases the file (and reports the failure again).
  virtual SaveStatus Close() = 0;
};

// A folder that receives output files by name.
class OutputFolder {
 public:
  virtual ~OutputFolder() = default;
  // Creates the file anew (a file of the same name is replaced). On failure sink stays
  // empty and the status says why.
  virtual SaveStatus Create(const std::string& name, std::unique_ptr<OutputSink>& sink) = 0;
  // Removes a file that this pass created.
  virtual SaveStatus Remove(const std::string& name) = 0;
  // Whether the folder already holds something that a file of the save could replace.
  virtual bool HoldsFiles() { return false; }
};

// Files in a folder of the file system. Each file collects its text in a buffer of
// kBufferBytes and writes it in whole blocks; every write and the close are checked.
//
// Nothing is ever written through a symbolic link, and no input file is ever opened for
// writing: the folder is opened without following a link (a folder that is a link fails),
// and a folder that is the input folder is refused. A file is created fresh in it: an
// existing plain file of the name is emptied and rewritten; anything else of the name (a
// link, a file that has further names, a pipe) is removed first, so the new text never
// reaches anything outside the folder. A name that is one of the input files (the same
// file, under any name) is refused without being opened.
class DiskFolder final : public OutputFolder {
 public:
  static constexpr std::size_t kBufferBytes = 128 << 10;

  // inputFolder: the folder whose files must never be written; empty for none.
  explicit DiskFolder(std::filesystem::path folder, std::filesystem::path inputFolder = {});
  ~DiskFolder() override;
  DiskFolder(const DiskFolder&) = delete;
  DiskFolder& operator=(const DiskFolder&) = delete;

  SaveStatus Create(const std::string& name, std::unique_ptr<OutputSink>& sink) override;
  SaveStatus Remove(const std::string& name) override;
  // A folder that is missing, or cannot be listed, holds nothing.
  bool HoldsFiles() override;

 private:
  struct FileId {
    unsigned long long device;
    unsigned long long inode;
    bool operator==(const FileId&) const = default;
  };

  // Opens the folder once, for all files of the pass, and learns the input files.
  SaveStatus OpenFolder();
  bool IsInputFile(const FileId& id) const;
  SaveStatus Refused(const std::string& name, const char* why) const;

  std::filesystem::path folder_;
  std::filesystem::path inputFolder_;
  int folderFd_ = -1;
  std::vector<FileId> inputFiles_;
};
