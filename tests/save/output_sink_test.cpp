// Files on disk: created fresh in the run folder, never through a link, never into an
// input file, and a write that fails is reported.
#include "save/output_sink.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "save/tracked_folder.h"
#include "save_test_support.h"

namespace {

namespace fs = std::filesystem;
using zfstest::ReadFile;
using zfstest::TempFolder;
using zfstest::WriteFile;

constexpr const char* kInputText = "1\t5 Mar 24\t09:00:00\r\n";
constexpr const char* kOutsideText = "kept outside the run folder\n";

// <temp>/in holds the input files, <temp>/RunA is the run folder, <temp>/outside.txt a file
// elsewhere that nothing may change.
struct Place {
  TempFolder dir;
  fs::path In() const { return dir.Path() / "in"; }
  fs::path Run() const { return dir.Path() / "RunA"; }
  fs::path Outside() const { return dir.Path() / "outside.txt"; }
  Place() {
    fs::create_directory(In());
    fs::create_directory(Run());
    WriteFile(In() / "Monitor1.txt", kInputText);
    WriteFile(In() / "MonitorLC.txt", kInputText);
    WriteFile(Outside(), kOutsideText);
  }
};

Status WriteFileThrough(OutputFolder& folder, const std::string& name, const std::string& text) {
  std::unique_ptr<OutputSink> sink;
  Status created = folder.Create(name, sink);
  if (!created.IsOk()) return created;
  Status written = sink->Write(text);
  Status closed = sink->Close();
  if (!written.IsOk()) return written;
  if (!closed.IsOk()) return closed;
  return folder.Place(name);
}

struct EntryRow {
  const char* name;
  std::function<void(const Place&)> setUp;  // puts something named RunAM001.txt in the run folder
  bool written;                             // else refused, and the entry left as it was
};

TEST(DiskFolder, CreatesEachFileFreshWhateverStandsInItsPlace) {
  const EntryRow rows[] = {
      {.name = "nothing", .setUp = [](const Place&) {}, .written = true},
      {.name = "a plain file of an earlier save",
       .setUp = [](const Place& p) { WriteFile(p.Run() / "RunAM001.txt", "an older and longer text\r\n"); },
       .written = true},
      {.name = "a link to a file elsewhere",
       .setUp = [](const Place& p) { fs::create_symlink(p.Outside(), p.Run() / "RunAM001.txt"); },
       .written = true},
      {.name = "a link to an input file",
       .setUp = [](const Place& p) { fs::create_symlink(p.In() / "MonitorLC.txt", p.Run() / "RunAM001.txt"); },
       .written = true},
      {.name = "a dangling link",
       .setUp = [](const Place& p) { fs::create_symlink(p.dir.Path() / "nowhere", p.Run() / "RunAM001.txt"); },
       .written = true},
      {.name = "a second name of a file elsewhere",
       .setUp = [](const Place& p) { fs::create_hard_link(p.Outside(), p.Run() / "RunAM001.txt"); },
       .written = true},
      {.name = "a pipe",
       .setUp = [](const Place& p) { ASSERT_EQ(mkfifo((p.Run() / "RunAM001.txt").c_str(), 0600), 0); },
       .written = true},
      {.name = "a second name of an input file",
       .setUp = [](const Place& p) { fs::create_hard_link(p.In() / "Monitor1.txt", p.Run() / "RunAM001.txt"); },
       .written = false},
      {.name = "a folder",
       .setUp = [](const Place& p) { fs::create_directory(p.Run() / "RunAM001.txt"); },
       .written = false},
  };
  for (const EntryRow& row : rows) {
    SCOPED_TRACE(row.name);
    Place place;
    row.setUp(place);
    const fs::path entry = place.Run() / "RunAM001.txt";
    const fs::file_type before = fs::symlink_status(entry).type();
    DiskFolder folder(place.Run(), place.In());
    const Status status = WriteFileThrough(folder, "RunAM001.txt", "0\t5 Mar 24\r\n");
    EXPECT_EQ(status.IsOk(), row.written) << status.What();
    if (row.written) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry)));
      EXPECT_EQ(fs::hard_link_count(entry), 1u);
      EXPECT_EQ(ReadFile(entry), "0\t5 Mar 24\r\n");
    } else {
      EXPECT_EQ(fs::symlink_status(entry).type(), before);
    }
    EXPECT_EQ(ReadFile(place.In() / "Monitor1.txt"), kInputText);
    EXPECT_EQ(ReadFile(place.In() / "MonitorLC.txt"), kInputText);
    EXPECT_EQ(ReadFile(place.Outside()), kOutsideText);
  }
}

struct FolderRow {
  const char* name;
  std::function<fs::path(const Place&)> runFolder;  // set up and return the folder written into
};

TEST(DiskFolder, RefusesAFolderThatIsALinkOrTheInputFolder) {
  const FolderRow rows[] = {
      {.name = "a link to another folder",
       .runFolder =
           [](const Place& p) {
             fs::create_directory(p.dir.Path() / "elsewhere");
             fs::create_directory_symlink(p.dir.Path() / "elsewhere", p.dir.Path() / "RunB");
             return p.dir.Path() / "RunB";
           }},
      {.name = "a link to the input folder",
       .runFolder =
           [](const Place& p) {
             fs::create_directory_symlink(p.In(), p.dir.Path() / "RunB");
             return p.dir.Path() / "RunB";
           }},
      {.name = "the input folder", .runFolder = [](const Place& p) { return p.In(); }},
      {.name = "the input folder by another path",
       .runFolder = [](const Place& p) { return p.dir.Path() / "RunA" / ".." / "in"; }},
  };
  for (const FolderRow& row : rows) {
    SCOPED_TRACE(row.name);
    Place place;
    const fs::path runFolder = row.runFolder(place);
    DiskFolder folder(runFolder, place.In());
    // The light controller's output file in a run named "Monitor" would bear its input's name.
    const Status status = WriteFileThrough(folder, "MonitorLC.txt", "0\r\n");
    EXPECT_FALSE(status.IsOk());
    EXPECT_EQ(status.What(), "refused to write into");
    EXPECT_EQ(status.File(), runFolder) << "the folder in the status's own field";
    EXPECT_FALSE(folder.Remove("Monitor1.txt").IsOk());
    EXPECT_EQ(ReadFile(place.In() / "Monitor1.txt"), kInputText);
    EXPECT_EQ(ReadFile(place.In() / "MonitorLC.txt"), kInputText);
    EXPECT_FALSE(fs::exists(place.dir.Path() / "elsewhere" / "MonitorLC.txt"));
  }
}

TEST(DiskFolder, RemovesOnlyTheNameInTheRunFolder) {
  Place place;
  fs::create_symlink(place.Outside(), place.Run() / "RunAM001T05.txt");
  DiskFolder folder(place.Run(), place.In());
  EXPECT_TRUE(folder.Remove("RunAM001T05.txt").IsOk());
  EXPECT_TRUE(folder.Remove("RunAM001T06.txt").IsOk()) << "a name already gone is no failure";
  EXPECT_FALSE(fs::exists(fs::symlink_status(place.Run() / "RunAM001T05.txt")));
  EXPECT_EQ(ReadFile(place.Outside()), kOutsideText);
}

// The files of the folder this process holds open although their names are gone.
int HeldUnlinkedFilesOf(const fs::path& folder) {
  int held = 0;
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = fs::read_symlink(fd.path(), error).string();
    if (!error && target.starts_with(folder.string() + "/") && target.ends_with(" (deleted)")) ++held;
  }
  return held;
}

struct ReplacedRow {
  const char* name;
  std::function<void(const Place&)> setUp;  // puts something named RunAM001.txt in the run folder
  bool remove;                              // removes the name instead of placing a new file
  int held;                                 // files kept until ReleaseReplaced
};

// Freeing a replaced file's data waits for the disk on some file systems, so the folder
// holds it until the caller releases it, outside any lock of its own; anything that is no
// regular file is not held.
TEST(DiskFolder, AFileWhoseNameIsTakenIsFreedOnlyWhenReleased) {
  const auto earlierFile = [](const Place& p) { WriteFile(p.Run() / "RunAM001.txt", "an earlier text\r\n"); };
  const ReplacedRow rows[] = {
      {.name = "a file of an earlier save, replaced", .setUp = earlierFile, .remove = false, .held = 1},
      {.name = "a file of an earlier save, removed", .setUp = earlierFile, .remove = true, .held = 1},
      {.name = "nothing", .setUp = [](const Place&) {}, .remove = false, .held = 0},
      {.name = "a link to a file elsewhere",
       .setUp = [](const Place& p) { fs::create_symlink(p.Outside(), p.Run() / "RunAM001.txt"); },
       .remove = false,
       .held = 0},
      {.name = "a pipe",
       .setUp = [](const Place& p) { ASSERT_EQ(mkfifo((p.Run() / "RunAM001.txt").c_str(), 0600), 0); },
       .remove = true,
       .held = 0},
  };
  for (const ReplacedRow& row : rows) {
    SCOPED_TRACE(row.name);
    Place place;
    row.setUp(place);
    DiskFolder folder(place.Run(), place.In());
    if (row.remove) {
      ASSERT_TRUE(folder.Remove("RunAM001.txt").IsOk());
    } else {
      ASSERT_TRUE(WriteFileThrough(folder, "RunAM001.txt", "0\t5 Mar 24\r\n").IsOk());
    }
    EXPECT_EQ(HeldUnlinkedFilesOf(place.Run()), row.held);
    folder.ReleaseReplaced();
    EXPECT_EQ(HeldUnlinkedFilesOf(place.Run()), 0);
    EXPECT_EQ(ReadFile(place.Outside()), kOutsideText);
  }
}

// Passes everything on to a disk folder and tells whether the guard was free when the
// replaced files were released, and how many were held then.
class ReleaseWatch final : public PassFolder {
 public:
  ReleaseWatch(DiskFolder& folder, std::mutex& guard, fs::path run)
      : folder_(folder), guard_(guard), run_(std::move(run)) {}
  Status Create(const std::string& name, std::unique_ptr<OutputSink>& sink) override {
    return folder_.Create(name, sink);
  }
  Status Written(const std::string& name) override { return folder_.Written(name); }
  Status Place(const std::string& name) override { return folder_.Place(name); }
  void Discard(const std::string& name) override { folder_.Discard(name); }
  Status Remove(const std::string& name) override { return folder_.Remove(name); }
  bool Holds(const std::string& name) override { return folder_.Holds(name); }
  Status Sync() override { return folder_.Sync(); }
  Status CheckInPlace() override { return folder_.CheckInPlace(); }
  void ReleaseReplaced() override {
    guardFree = guard_.try_lock();
    if (guardFree) guard_.unlock();
    heldAtRelease = HeldUnlinkedFilesOf(run_);
    folder_.ReleaseReplaced();
  }
  bool guardFree = false;
  int heldAtRelease = -1;

 private:
  DiskFolder& folder_;
  std::mutex& guard_;
  fs::path run_;
};

TEST(TrackedFolder, ReleasesTheReplacedFilesOutsideTheGuard) {
  Place place;
  WriteFile(place.Run() / "RunAM001.txt", "earlier");
  WriteFile(place.Run() / "RunAM002.txt", "earlier");
  DiskFolder disk(place.Run(), place.In());
  std::mutex guard;
  ReleaseWatch watch(disk, guard, place.Run());
  TrackedFolder files(watch, guard);
  std::unique_ptr<OutputSink> sink;
  ASSERT_TRUE(files.Create("RunAM001.txt", sink).IsOk());
  ASSERT_TRUE(sink->Write("new").IsOk());
  ASSERT_TRUE(sink->Close().IsOk());
  ASSERT_TRUE(files.Remove("RunAM002.txt").IsOk());
  ASSERT_TRUE(files.PlaceAll().IsOk());
  EXPECT_TRUE(watch.guardFree);
  EXPECT_EQ(watch.heldAtRelease, 2);
  EXPECT_EQ(HeldUnlinkedFilesOf(place.Run()), 0);
  EXPECT_EQ(zfstest::FilesOf(place.Run()), (std::map<std::string, std::string>{{"RunAM001.txt", "new"}}));
}

// A monitor cut short by a cancel: its cut text takes a name only where nothing stood; an
// earlier save's files stay, also those its tubes without lines would have removed.
TEST(TrackedFolder, ACutMonitorPlacesOnlyWhereNoFileStood) {
  Place place;
  WriteFile(place.Run() / "RunAM001T01.txt", "earlier");
  WriteFile(place.Run() / "RunAM001T03.txt", "earlier");
  DiskFolder disk(place.Run(), place.In());
  std::mutex guard;
  TrackedFolder files(disk, guard);
  for (const char* name : {"RunAM001T01.txt", "RunAM001T02.txt"}) {
    std::unique_ptr<OutputSink> sink;
    ASSERT_TRUE(files.Create(name, sink).IsOk());
    ASSERT_TRUE(sink->Write("cut").IsOk());
    ASSERT_TRUE(sink->Close().IsOk());
  }
  ASSERT_TRUE(files.Remove("RunAM001T03.txt").IsOk());  // a tube without lines so far
  int kept = -1;
  ASSERT_TRUE(files.PlaceCut(kept).IsOk());
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(zfstest::FilesOf(place.Run()),
            (std::map<std::string, std::string>{
                {"RunAM001T01.txt", "earlier"}, {"RunAM001T02.txt", "cut"}, {"RunAM001T03.txt", "earlier"}}));
}

// Lets a file grow to at most the given size in this process, as a full disk would, with
// writes beyond it failing instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    savedSignal_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t savedSignal_ = SIG_DFL;
};

TEST(DiskFolder, AWriteThatFailsMidwayIsReported) {
  Place place;
  DiskFolder folder(place.Run(), place.In());
  std::unique_ptr<OutputSink> sink;
  ASSERT_TRUE(folder.Create("RunAM001.txt", sink).IsOk());
  const std::string block(DiskFolder::kBufferBytes / 4, '0');
  Status failed = Status::Ok();
  {
    const FileSizeLimit limit(DiskFolder::kBufferBytes / 2);
    for (int i = 0; i < 8 && failed.IsOk(); ++i) failed = sink->Write(block);
    if (failed.IsOk()) failed = sink->Close();
  }
  EXPECT_FALSE(failed.IsOk());
  EXPECT_EQ(failed.File(), place.Run() / "RunAM001.txt") << failed.ToString();
  // The cut text never took the name, and the folder drops it.
  folder.Discard("RunAM001.txt");
  EXPECT_TRUE(fs::is_empty(place.Run()));
}

TEST(DiskFolder, AFileTakesItsNameOnlyWhenPlaced) {
  Place place;
  WriteFile(place.Run() / "RunAM001.txt", "earlier");
  WriteFile(place.Run() / "RunAM002.txt", "earlier");
  {
    DiskFolder folder(place.Run(), place.In());
    std::unique_ptr<OutputSink> first;
    std::unique_ptr<OutputSink> second;
    ASSERT_TRUE(folder.Create("RunAM001.txt", first).IsOk());
    ASSERT_TRUE(folder.Create("RunAM002.txt", second).IsOk());
    ASSERT_TRUE(first->Write("new").IsOk());
    ASSERT_TRUE(second->Write("new").IsOk());
    ASSERT_TRUE(first->Close().IsOk());
    ASSERT_TRUE(second->Close().IsOk());
    EXPECT_EQ(ReadFile(place.Run() / "RunAM001.txt"), "earlier");
    ASSERT_TRUE(folder.Place("RunAM001.txt").IsOk());
    ASSERT_TRUE(folder.Sync().IsOk());
    EXPECT_TRUE(folder.CheckInPlace().IsOk());
  }  // the second file was never placed: its text goes with the folder
  EXPECT_EQ(zfstest::FilesOf(place.Run()),
            (std::map<std::string, std::string>{{"RunAM001.txt", "new"}, {"RunAM002.txt", "earlier"}}));
}

TEST(DiskFolder, AFolderMovedDuringTheSaveIsNotInPlace) {
  Place place;
  DiskFolder folder(place.Run(), place.In());
  std::unique_ptr<OutputSink> sink;
  ASSERT_TRUE(folder.Create("RunAM001.txt", sink).IsOk());
  fs::rename(place.Run(), place.dir.Path() / "Moved");
  const Status status = folder.CheckInPlace();
  EXPECT_FALSE(status.IsOk());
  EXPECT_EQ(status.ToString(),
            "cannot finish " + place.Run().string() + ": the run folder was moved or removed while the save ran");
}

}  // namespace
