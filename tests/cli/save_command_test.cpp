/*
 * Runs the built batch program's save command as a child on fixture folders and checks its exit
 * status, its log on standard output, its standard error and the files it writes. Each test sets
 * up a Workspace whose root holds the input folder under a chosen name; the run folder the save
 * makes goes beside it, so FileNames on the root shows whether anything else was created. Expected
 * file sets come from folders under the fixture root and are compared with ExpectSameFiles. The
 * tests cover options given or taken from a scan, refusals of run names, types, dates and disk
 * space, links around the run folder, write failures and cancelling by signal.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/cli_process.h"
#include "support/files.h"
#include "support/golden_saves.h"
#include "support/gtest_checks.h"
#include "support/monitor_lines.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Root of the fixture folders, set by the build.
const fs::path kData = ZFS_TEST_DATA_DIR;

using zfstest::ExpectSameFiles;
using zfstest::FileNames;
using zfstest::ReadFile;
using zfstest::Workspace;

// save-basic holds Monitor1.csv beside Monitor1.txt; a save names it before its pass.
const std::string kBasicTwin = "zupfilescan-cli: Monitor1.csv is ignored: Monitor1.txt is read instead\n";

// Passes true for the header flag, which every save and preview here expects; a preview passes an
// empty folder.
std::string Header(const std::string& label, const std::string& mode, const std::string& first, const std::string& last,
                   int binLength, int bins, const std::string& folder) {
  return zfstest::SaveLogHeader(label, mode, first, last, binLength, bins, true, folder);
}

TEST(SaveCommand, SavesTheGivenBinsIntoTheBesideFolderAsGivenTheInput) {
  Workspace space(kData / "save-basic", "in");
  // Times inside a bin name that bin: 09:00:01 is the bin ending 09:01:00.
  const CliResult result = RunCli({"save", space.Input().string() + "/", "--run", " RunA ", "--monitors", "1-2",
                                   "--bin", "60", "--first", "5 Mar 24 09:00:01", "--last", "5-mar-24 9:04:30",
                                   "--types", "Ct"});
  // 09:01:00 to 09:05:00 at 60 s is four steps plus the first bin, the 5 bins in the header. "
  // RunA " is given with spaces, yet the folder and the log prefix read RunA.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, Header("Save", "Monitor", "09:01:00", "09:05:00", 60, 5, (space.Root() / "RunA").string()) +
                            "RunACtM001:  R=5    E=1    S=2    X=2    I=1\n"
                            "RunACtM002:  R=2    E=0    S=4    X=1    I=0\n"
                            "RunACtLC:  R=3    E=0    S=3    X=1    I=0\n"
                            "Save complete\n");
  // The only text on standard error is the notice about the ignored twin file.
  EXPECT_EQ(result.err, kBasicTwin);
  ExpectSameFiles(kData / "save-basic" / "expected-monitor-sum-60", space.Root() / "RunA");
}

TEST(SaveCommand, AnyNumberOfWorkersWritesWhatOneWorkerWrites) {
  Workspace space(kData / "save-basic", "in");
  // Separate run names keep both outputs side by side in one root, and --no-type-in-name leaves Ct
  // out of every name, as in RunJ1M001.
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    const std::string run = std::string("RunJ") + jobs;
    const CliResult result = RunCli({"save", space.Input().string(), "--run", run, "--monitors", "1-2", "--bin", "60",
                                     "--first", "5 Mar 24 09:01:00", "--last", "5 Mar 24 09:05:00", "--types", "Ct",
                                     "--no-type-in-name", "--jobs", jobs});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out.ends_with(run + "M001:  R=5    E=1    S=2    X=2    I=1\n" + run +
                                     "M002:  R=2    E=0    S=4    X=1    I=0\n" + run +
                                     "LC:  R=3    E=0    S=3    X=1    I=0\nSave complete\n"))
        << result.out;
  }
  // Beyond the identical per-monitor counts in each log, one written file must match byte for byte
  // between one and three workers.
  EXPECT_EQ(ReadFile(space.Root() / "RunJ1" / "RunJ1M002.txt"), ReadFile(space.Root() / "RunJ3" / "RunJ3M002.txt"));
}

// The batch program writes every golden save as the pass does, its log on standard output.
TEST(SaveCommand, GoldenSavesWriteTheExpectedFiles) {
  // Each golden save runs in a fresh workspace of its own fixture, with the log and files it
  // names.
  for (const zfstest::GoldenSave& golden : zfstest::GoldenSaves()) {
    SCOPED_TRACE(golden.name);
    Workspace space(kData / golden.fixture, "in");
    const CliResult result = RunCli(zfstest::GoldenCliArguments(golden, space.Input()));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, zfstest::GoldenLog(golden, space.Root() / golden.runName));
    // Only the save-basic fixture holds the twin file, so only its runs print that notice.
    EXPECT_EQ(result.err, golden.fixture == std::string("save-basic") ? kBasicTwin : "");
    ExpectSameFiles(kData / golden.fixture / golden.expected, space.Root() / golden.runName);
  }
}

TEST(SaveCommand, TubeFilesWithTheWindowsOptions) {
  Workspace space(kData / "save-tube", "in");
  const CliResult result = RunCli({"save", space.Input().string(), "--run", "RunE", "--bin", "60", "--first",
                                   "5 Mar 24 09:01:00", "--last", "5 Mar 24 09:03:00", "--types", "TA tube"});
  // With "TA tube" the names end in T after the monitor, as RunETAM003T, and the folder must match
  // the tube fixture's expected files.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(
      result.out.ends_with("RunETAM003T:  R=3    E=1    S=1    X=1    I=0\n"
                           "RunETAM004T:  R=0    E=0    S=3    X=0    I=0\n"
                           "Save complete\n"))
      << result.out;
  ExpectSameFiles(kData / "save-tube" / "expected-tube-sum-60", space.Root() / "RunE");

  // The second run leaves the type out of names and column 8 and averages extra readings; its tube
  // files are named like RunFM003T01.txt.
  const CliResult plain = RunCli({"save", space.Input().string(), "--run", "RunF", "--bin", "60", "--first",
                                  "5 Mar 24 09:01:00", "--last", "5 Mar 24 09:03:00", "--types", "TA tube",
                                  "--no-type-in-name", "--no-type-in-col8", "--average"});
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_NE(plain.out.find("Extra readings: Average into bin\n"), std::string::npos);
  const std::string tube1 = ReadFile(space.Root() / "RunF" / "RunFM003T01.txt");
  // Only the file's first line, up to its carriage return, is compared.
  EXPECT_EQ(
      tube1.substr(0, tube1.find('\r')),
      "2\t5 Mar 24\t09:01:00\t1\t0\t0\t1\t0\t0\t0\t2\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"
      "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0");
}

// Without --bin, --first, --last and --types a scan runs first: the light controller's
// readings 45 s apart propose 30 s (shorter on a tie with 60 s), the span is 09:00:00 to
// 09:06:30, and of the three types found none is marked, so the save writes Ct.
TEST(SaveCommand, TakesWhatIsNotGivenFromAScan) {
  Workspace space(kData / "save-basic", "in");
  const CliResult result = RunCli({"save", space.Input().string(), "--run", "RunX"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // 09:00:00 to 09:06:30 at 30 s is 390 / 30 = 13 steps plus the first bin, the 14 bins in the
  // header.
  EXPECT_TRUE(result.out.starts_with(
      Header("Save", "Monitor", "09:00:00", "09:06:30", 30, 14, (space.Root() / "RunX").string())))
      << result.out;
  EXPECT_NE(result.out.find("RunXCtM001:  R=8    E=1    S=6    X=0    I=2\n"), std::string::npos);
  // One file per monitor and one for the light controller, each with the Ct type in its name.
  EXPECT_EQ(FileNames(space.Root() / "RunX"),
            (std::set<std::string>{"RunXCtM001.txt", "RunXCtM002.txt", "RunXCtLC.txt"}));
}

TEST(SaveCommand, PreviewNeedsNoRunAndCreatesNoFolder) {
  Workspace space(kData / "save-basic", "in");
  const CliResult result = RunCli({"save", space.Input().string(), "--preview", "--bin", "60", "--first",
                                   "5 Mar 24 09:01:00", "--last", "5 Mar 24 09:05:00", "--types", "Ct"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // A preview's log uses the Preview label, has no run prefix on its lines and shows an empty
  // folder.
  EXPECT_EQ(result.out, Header("Preview", "Monitor", "09:01:00", "09:05:00", 60, 5, "") +
                            "CtM001:  R=5    E=1    S=2    X=2    I=1\n"
                            "CtM002:  R=2    E=0    S=4    X=1    I=0\n"
                            "CtLC:  R=3    E=0    S=3    X=1    I=0\n"
                            "Preview complete\n");
  // Nothing is made beside the input folder.
  EXPECT_EQ(FileNames(space.Root()), std::set<std::string>{"in"});
}

TEST(SaveCommand, LastBinBeforeTheFirstBecomesTheFirst) {
  Workspace space(kData / "save-basic", "in");
  const CliResult result = RunCli({"save", space.Input().string(), "--preview", "--bin", "60", "--first",
                                   "5 Mar 24 09:03:00", "--last", "5 Mar 24 09:01:00", "--types", "Ct"});
  // A first of 09:03:00 and a last of 09:01:00 yield a single bin with 09:03:00 as its last.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("Last Bin: 5 Mar 24  09:03:00\nBin length (sec): 60\nOutput Bins: 1\n"), std::string::npos)
      << result.out;
}

TEST(SaveCommand, RefusesBadRunNamesAndExistingFolders) {
  Workspace space(kData / "save-basic", "in");
  // The times are given as second counts 240 s apart, which at 60 s are five bins.
  const std::vector<std::string> given = {"--bin",  "60",        "--first", "762944460",
                                          "--last", "762944700", "--types", "Ct"};
  // Space, underscore, hyphen, empty, spaces only and non-ASCII letters. The first test showed
  // surrounding spaces trimmed from " RunA ", yet "   " is refused.
  for (const std::string name : {"My Run", "run_1", "Run-2", "", "   ", "\xC3\x89t\xC3\xA9"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> args = {"save", space.Input().string(), "--run", name};
    args.insert(args.end(), given.begin(), given.end());
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(result.err.empty());
  }
  // The run name is judged before anything is missing, so this exact message shows even without
  // bins or times.
  EXPECT_EQ(RunCli({"save", space.Input().string(), "--run", "run_1"}).err, "Invalid RunName\n");
  EXPECT_EQ(RunCli({"save", space.Input().string()}).exitCode, 2);  // --run is required for a save
  EXPECT_EQ(FileNames(space.Root()), std::set<std::string>{"in"});

  // A run folder that already exists and holds a file of its own is refused with 1 and left
  // untouched.
  fs::create_directory(space.Root() / "RunA");
  zfstest::WriteFile(space.Root() / "RunA" / "notes.txt", "a file of its own");
  std::vector<std::string> again = {"save", space.Input().string(), "--run", "RunA"};
  again.insert(again.end(), given.begin(), given.end());
  const CliResult refused = RunCli(again);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "RunName files already exist\n");
  EXPECT_EQ(FileNames(space.Root() / "RunA"), std::set<std::string>{"notes.txt"});

  // With --force the save writes into that folder and exits 0.
  again.push_back("--force");
  EXPECT_EQ(RunCli(again).exitCode, 0);
  EXPECT_TRUE(fs::exists(space.Root() / "RunA" / "RunACtM001.txt"));
}

TEST(SaveCommand, UnableToCreateTheRunFolder) {
  // Even root cannot create a folder in /proc.
  const CliResult result = RunCli({"save", "/proc/sys", "--run", "RunA", "--monitors", "1", "--bin", "60", "--first",
                                   "762944460", "--last", "762944700", "--types", "Ct"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "Unable to create folder\n");
  EXPECT_EQ(result.out, "");
}

// Each row is one bad option on a preview: a bin length refused, an impossible or misformatted
// date or time, a second count outside the range, or monitor 0. Each must exit 2 with nothing on
// standard output and a message prefixed with the program's name.
TEST(SaveCommand, BadUsageExitsWithTwo) {
  Workspace space(kData / "save-basic", "in");
  const std::vector<std::vector<std::string>> rows = {
      {"--bin", "7"},
      {"--bin", "0"},
      {"--first", "32 Mar 24 09:00:00"},
      {"--first", "5 March 24 09:00:00"},
      {"--first", "5 Mar 2024 09:00:00"},
      {"--first", "5 Mar 24 24:00:00"},
      {"--last", "5 Mar 24"},
      {"--last", "-60"},
      {"--last", "2177539200"},
      {"--last", "9999999999999999"},
      {"--first", "31 Dec 68 24:00:00"},
      {"--first", "1 Jan 00 -1:00:00"},
      {"--monitors", "0-3"},
  };
  for (const std::vector<std::string>& row : rows) {
    SCOPED_TRACE(row.front() + " " + row.back());
    std::vector<std::string> args = {"save", space.Input().string(), "--preview"};
    args.insert(args.end(), row.begin(), row.end());
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("zupfilescan-cli: ")) << result.err;
  }
}

// The second argument to CliProcess caps what the child may write at 64 << 10 = 65536 bytes. 3600
// s of 1 s bins exceed that in the first monitor's file.
TEST(SaveCommand, FailingWriteExitsWithOneAfterSaveError) {
  Workspace space(kData / "save-basic", "in");
  // An hour of 1 s bins makes RunACtM001.txt far larger than the child may write.
  const CliResult result = CliProcess({"save", space.Input().string(), "--run", "RunA", "--monitors", "1-2", "--bin",
                                       "1", "--first", "762944400", "--last", "762948000", "--types", "Ct"},
                                      64 << 10)
                               .Wait();
  EXPECT_EQ(result.exitCode, 1);
  // The failing monitor's log line ends in Save error, and standard error names its file.
  EXPECT_TRUE(result.out.ends_with("RunACtM001:  Save error\n")) << result.out;
  EXPECT_NE(result.err.find("RunACtM001.txt"), std::string::npos) << result.err;
}

// What a folder holds, links not followed: each name with its bytes, or a link's target.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // The error_code form makes a missing folder give an empty map instead of throwing; "elsewhere"
  // exists only in one row.
  std::map<std::string, std::string> items;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    // Links are checked first because is_regular_file follows a link to its target. The iterator
    // does not descend into linked folders.
    if (entry.is_symlink()) {
      items[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      items[name] = ReadFile(entry.path());
    } else {
      items[name] = "(folder)";
    }
  }
  return items;
}

constexpr const char* kPrecious = "a file of the user's, outside every run\n";

// A setup that lays links or folders around the run folder, the input folder as named, and the
// result expected.
struct HostileRunRow {
  const char* name;
  const char* inputName;  // the input folder under the workspace
  std::function<void(const fs::path& root)> setUp;
  const char* given;  // the input folder as given, under the workspace
  std::vector<std::string> options;
  int exitCode;
  // Matched as a prefix of standard error, so the disk-space row need not know its figures.
  std::string err;  // its beginning
};

// Each row checks that no input byte changed and that nothing outside the run folder was
// written, whatever the run folder or the files in it lead to.
TEST(SaveCommand, HostileRunFolders) {
  // The monitors, bin and time span that every row except the disk-space one appends after its own
  // options.
  const std::vector<std::string> oneMinute = {"--monitors", "1-2",    "--bin",     "60",      "--first",
                                              "762944460",  "--last", "762944700", "--types", "Ct"};
  auto with = [&oneMinute](std::vector<std::string> options) {
    options.insert(options.end(), oneMinute.begin(), oneMinute.end());
    return options;
  };
  std::vector<std::string> hundredTypes;
  for (int i = 1; i <= 100; ++i) hundredTypes.push_back("T" + std::to_string(i));
  std::string typeList;
  // Joins the hundred types with commas: T1,T2,...,T100.
  for (const std::string& type : hundredTypes) typeList += (typeList.empty() ? "" : ",") + type;

  const HostileRunRow rows[] = {
      {.name = "run name equals the input folder's name, forced",
       .inputName = "Monitor",
       .setUp = [](const fs::path&) {},
       .given = "Monitor",
       .options = with({"--run", "Monitor", "--force", "--no-type-in-name"}),
       .exitCode = 1,
       .err = "RunName is the input folder\n"},
      {.name = "input given through a link, run name is its target's name",
       .inputName = "in",
       .setUp = [](const fs::path& root) { fs::create_directory_symlink(root / "in", root / "alias"); },
       .given = "alias",
       .options = with({"--run", "in", "--force"}),
       .exitCode = 1,
       .err = "RunName is the input folder\n"},
      {.name = "run folder a link to another folder, forced",
       .inputName = "in",
       .setUp =
           [](const fs::path& root) {
             // Created so the snapshot of elsewhere has content to compare.
             fs::create_directory(root / "elsewhere");
             fs::create_directory_symlink(root / "elsewhere", root / "RunA");
           },
       .given = "in",
       .options = with({"--run", "RunA", "--force"}),
       .exitCode = 1,
       .err = "RunName folder is a link\n"},
      {.name = "run folder a link to the input folder, forced",
       .inputName = "in",
       .setUp = [](const fs::path& root) { fs::create_directory_symlink(root / "in", root / "RunA"); },
       .given = "in",
       .options = with({"--run", "RunA", "--force"}),
       .exitCode = 1,
       .err = "RunName folder is a link\n"},
      {.name = "an output file's name is a link to a file elsewhere, forced",
       .inputName = "in",
       .setUp =
           [](const fs::path& root) {
             fs::create_directory(root / "RunA");
             // With --force the save must exit 0 and write the expected files. precious.txt must
             // stay unchanged, so the link is not written through.
             fs::create_symlink(root / "precious.txt", root / "RunA" / "RunACtM001.txt");
           },
       .given = "in",
       .options = with({"--run", "RunA", "--force"}),
       .exitCode = 0,
       .err = ""},
      {.name = "an output file's name is a link to an input file, forced",
       .inputName = "in",
       .setUp =
           [](const fs::path& root) {
             fs::create_directory(root / "RunA");
             // The link points into the input folder, whose snapshot must come out unchanged.
             fs::create_symlink(root / "in" / "MonitorLC.txt", root / "RunA" / "RunACtLC.txt");
           },
       .given = "in",
       .options = with({"--run", "RunA", "--force"}),
       .exitCode = 0,
       .err = ""},
      {.name = "more than the disk holds: 1 s bins over 68 years, 100 types",
       .inputName = "in",
       .setUp = [](const fs::path&) {},
       .given = "in",
       .options = {"--run", "RunA", "--bin", "1", "--first", "0", "--last", "2147483000", "--types", typeList},
       .exitCode = 1,
       .err = "Not enough disk space: the save needs about "},
  };
  for (const HostileRunRow& row : rows) {
    SCOPED_TRACE(row.name);
    Workspace space(kData / "save-basic", row.inputName);
    fs::path input = space.Root() / row.inputName;
    // Written before setUp so the links of the rows can point at it.
    zfstest::WriteFile(space.Root() / "precious.txt", kPrecious);
    row.setUp(space.Root());
    // Both snapshots are taken after setUp, so only what the save does can change them.
    const auto inputBefore = Snapshot(input);
    const auto elsewhereBefore = Snapshot(space.Root() / "elsewhere");

    // The input is passed as the row names it, which may be a link.
    std::vector<std::string> args = {"save", (space.Root() / row.given).string()};
    args.insert(args.end(), row.options.begin(), row.options.end());
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
    EXPECT_TRUE(result.err.starts_with(row.err)) << result.err;
    EXPECT_EQ(Snapshot(input), inputBefore);
    EXPECT_EQ(Snapshot(space.Root() / "elsewhere"), elsewhereBefore);
    EXPECT_EQ(ReadFile(space.Root() / "precious.txt"), kPrecious);
    // Only the rows that succeed have output to check against the expected files.
    if (row.exitCode == 0) {
      EXPECT_TRUE(result.out.ends_with("Save complete\n")) << result.out;
      ExpectSameFiles(kData / "save-basic" / "expected-monitor-sum-60", space.Root() / "RunA");
    }
  }
}

// The refusal gives both figures, the estimate above the free space, and makes no folder.
TEST(SaveCommand, NotEnoughSpaceNamesTheFigures) {
  Workspace space(kData / "save-basic", "in");
  const CliResult result = RunCli({"save", space.Input().string(), "--run", "RunA", "--bin", "1", "--first", "0",
                                   "--last", "2147483000", "--types", "Ct tube"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  unsigned long long needed = 0;
  unsigned long long free = 0;
  char folder[4096] = {};
  // The width in %4095[^\n] keeps the folder within its buffer; the whole rest of the line up to
  // its end is the folder.
  ASSERT_EQ(std::sscanf(result.err.c_str(),
                        "Not enough disk space: the save needs about %llu bytes, %llu bytes are free in %4095[^\n]",
                        &needed, &free, folder),
            3)
      << result.err;
  EXPECT_GT(needed, free);
  // The refusal names the run folder's path, though that folder is never made.
  EXPECT_EQ(fs::path(folder), space.Root() / "RunA");
  EXPECT_EQ(FileNames(space.Root()), std::set<std::string>{"in"});
}

// As in the window: the run folder goes beside the link the user named, not its target.
TEST(SaveCommand, BesideFolderAsGivenTheInputFolderAsGiven) {
  Workspace space(kData / "save-basic", "in");
  fs::create_directory(space.Root() / "links");
  fs::create_directory_symlink(space.Input(), space.Root() / "links" / "alias");
  const CliResult result = RunCli({"save", (space.Root() / "links" / "alias").string(), "--run", "RunA", "--monitors",
                                   "1-2", "--bin", "60", "--first", "762944460", "--last", "762944700", "--types",
                                   "Ct"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The run folder lands in links, beside the alias, and not beside the real input folder.
  ExpectSameFiles(kData / "save-basic" / "expected-monitor-sum-60", space.Root() / "links" / "RunA");
  EXPECT_FALSE(fs::exists(space.Root() / "RunA"));
}

// The file with a copy of its line 9 (a Ct line) inserted after it, the copy's time text
// replaced.
std::string WithCorruptCopy(const std::string& fileText, const std::string& time) {
  std::size_t lineStart = 0;
  for (int line = 1; line < 9; ++line) lineStart = fileText.find('\n', lineStart) + 1;
  const std::size_t next = fileText.find('\n', lineStart) + 1;
  std::string copy = fileText.substr(lineStart, next - lineStart);
  // The time is the third tab-separated field; its text up to the next tab is replaced.
  const std::size_t timeStart = copy.find('\t', copy.find('\t') + 1) + 1;
  copy.replace(timeStart, copy.find('\t', timeStart) - timeStart, time);
  return fileText.substr(0, next) + copy + fileText.substr(next);
}

// One corrupt time added to the bundled examples: the default save (a scan, its offer, the
// save) gives the files of the clean folder and counts the line as ignored.
TEST(SaveCommand, OneCorruptTimeInTheExamplesIsOneIgnoredLine) {
  Workspace clean(ZFS_EXAMPLES_DIR, "in");  // an absolute path replaces the fixture folder
  // The clean save's log is the model; only its ignored count for the second monitor is expected
  // to rise by one.
  const CliResult expected = RunCli({"save", clean.Input().string(), "--run", "RunA"});
  ASSERT_EQ(expected.exitCode, 0) << expected.err;
  const std::string head = "RunACtM002:  ";
  const std::size_t at = expected.out.find("\n" + head);
  ASSERT_NE(at, std::string::npos) << expected.out;
  // Finds the I= figure on the RunACtM002 line and replaces it with that figure plus one.
  const std::size_t ignoredAt = expected.out.find("I=", at) + 2;
  const std::size_t lineEnd = expected.out.find('\n', ignoredAt);
  const int ignored = std::stoi(expected.out.substr(ignoredAt, lineEnd - ignoredAt));
  std::string expectedLog = expected.out;
  expectedLog.replace(ignoredAt, lineEnd - ignoredAt, std::to_string(ignored + 1));

  // Hours far too large for any count, hours merely large, and seconds too large for any integer.
  for (const std::string time : {"9999999999999999:00:00", "99999999:00:00", "00:00:99999999999999999999"}) {
    SCOPED_TRACE(time);
    Workspace space(ZFS_EXAMPLES_DIR, "in");
    const std::string monitor2 = ReadFile(space.Input() / "Monitor2.txt");
    zfstest::WriteFile(space.Input() / "Monitor2.txt", WithCorruptCopy(monitor2, time));
    const CliResult result = RunCli({"save", space.Input().string(), "--run", "RunA"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::string log = result.out;
    const std::string folder = (space.Root() / "RunA").string();
    // The run folder's path in the log differs between workspaces, so it is swapped for the clean
    // one's before comparing.
    log.replace(log.find(folder), folder.size(), (clean.Root() / "RunA").string());
    EXPECT_EQ(log, expectedLog);
    ExpectSameFiles(clean.Root() / "RunA", space.Root() / "RunA");
  }
}

// Ctrl-C cancels the pass: Monitor1.txt is a pipe, so the pass is known to run (it has
// opened the file) when the interrupt is sent, and it reads the lines only after it.
// The endless line keeps the pass reading until the signal; only the reader's own cancel
// poll can end it there.
TEST(SaveCommand, AFailureBeforeAnyOutputRemovesTheRunFolderSoARetryNeedsNoForce) {
  Workspace space(kData / "save-basic", "in");
  const fs::path monitor1 = space.Input() / "Monitor1.txt";
  const std::string good = ReadFile(monitor1);
  fs::remove(monitor1);
  // A FIFO in place of Monitor1.txt is refused as not a regular file.
  ASSERT_EQ(mkfifo(monitor1.c_str(), 0600), 0);
  const std::vector<std::string> args{"save",    space.Input().string(),
                                      "--run",   "RunA",
                                      "--bin",   "60",
                                      "--first", "762944460",
                                      "--last",  "762944700",
                                      "--types", "Ct"};
  const CliResult failed = RunCli(args);
  EXPECT_EQ(failed.exitCode, 1);
  // The log marks the file as ignored and the save as failed.
  EXPECT_TRUE(failed.out.ends_with("Ignored\nSave error\n")) << failed.out;
  EXPECT_EQ(failed.err,
            kBasicTwin + "zupfilescan-cli: cannot open " + monitor1.string() + ": not a regular file but a FIFO\n");
  // No output was written, so the run folder is removed and the retry below needs no --force.
  EXPECT_FALSE(fs::exists(space.Root() / "RunA"));

  fs::remove(monitor1);
  zfstest::WriteFile(monitor1, good);
  const CliResult retried = RunCli(args);
  EXPECT_EQ(retried.exitCode, 0) << retried.err;
  EXPECT_TRUE(fs::exists(space.Root() / "RunA" / "RunACtM001.txt"));
}

TEST(SaveCommand, ARunNameTooLongForTheFileSystemIsRefusedBeforeAnythingIsCreated) {
  Workspace space(kData / "save-basic", "in");
  const std::string name(250, 'R');  // the folder fits 255 bytes, RunName + "CtM001.txt" does not
  const CliResult result = RunCli({"save", space.Input().string(), "--run", name, "--bin", "60", "--first", "762944460",
                                   "--last", "762944700", "--types", "Ct"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "RunName too long\n");
  EXPECT_EQ(FileNames(space.Root()), std::set<std::string>{"in"});
}

// A folder whose Monitor1.txt holds three readings of one data type.
void WriteTypedFolder(const fs::path& folder, const std::string& type) {
  // Three lines at 09:01:00, 09:02:00 and 09:03:00, each ending in \r\n, with the given type in
  // the eighth field.
  fs::create_directories(folder);
  std::string text;
  for (int minute = 1; minute <= 3; ++minute) {
    text += zfstest::MonitorLine({std::to_string(minute), "5 Mar 24", "09:0" + std::to_string(minute) + ":00", "1", "0",
                                  "0", "0", type, "0", "0"},
                                 {{1, 7}}) +
            "\r\n";
  }
  zfstest::WriteFile(folder / "Monitor1.txt", text);
}

// The type the scan offers goes into every file name: one that cannot stand in a name is
// refused before the run folder is made, with the type shown escaped.
TEST(SaveCommand, ATypeThatCannotStandInAFileNameIsRefusedBeforeTheRunFolder) {
  using namespace std::string_literals;
  struct Row {
    const char* name;
    std::string type;
    std::vector<std::string> options;
    int exitCode;
    std::string errPart;  // empty: standard error is empty
  };
  // Ends every refusal; the start quotes the type with unprintable bytes escaped as \xNN.
  const std::string refusal = "\" cannot stand in a file name; leave it out with --no-type-in-name";
  // NUL, slash and a terminal title sequence are refused whether they come from the scan or from
  // --types. Leaving the type out of names lets a slash pass.
  const Row rows[] = {
      {.name = "NUL", .type = "Ct\0"s, .options = {}, .exitCode = 2, .errPart = "\"Ct\\x00" + refusal},
      {.name = "slash", .type = "Ct/1", .options = {}, .exitCode = 2, .errPart = "\"Ct/1" + refusal},
      {.name = "title sequence",
       .type = "\x1b]0;x\x07",
       .options = {},
       .exitCode = 2,
       .errPart = "\"\\x1b]0;x\\x07" + refusal},
      {.name = "slash given with --types",
       .type = "Ct",
       .options = {"--types", "Ct/1"},
       .exitCode = 2,
       .errPart = "\"Ct/1" + refusal},
      {.name = "slash left out of the names",
       .type = "Ct/1",
       .options = {"--no-type-in-name"},
       .exitCode = 0,
       .errPart = ""},
      {.name = "plain", .type = "Ct", .options = {}, .exitCode = 0, .errPart = ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    zfstest::TempFolder root("typed");
    WriteTypedFolder(root.Path() / "in", row.type);
    std::vector<std::string> args = {"save", (root.Path() / "in").string(), "--run", "RunA"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
    // No raw escape byte may reach standard error, whatever the type held.
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
    if (row.exitCode != 0) {
      EXPECT_EQ(result.out, "");
      EXPECT_NE(result.err.find(row.errPart), std::string::npos) << result.err;
      // A refusal makes no run folder.
      EXPECT_EQ(FileNames(root.Path()), std::set<std::string>{"in"});
      continue;
    }
    EXPECT_EQ(result.err, "");
    // Of the successful rows, only the one without options keeps the type in the name:
    // RunACtM001.txt against RunAM001.txt.
    const std::string tag = row.options.empty() ? row.type : "";
    EXPECT_EQ(FileNames(root.Path() / "RunA"), (std::set<std::string>{"RunA" + tag + "M001.txt"}));
  }
}

TEST(SaveCommand, ADayTheMonthDoesNotHaveIsRefusedWithItsText) {
  Workspace space(kData / "save-basic", "in");
  // A 31st in February, April and June, and 29 Feb in a year without a leap day. Times with and
  // without seconds, and the dashed date form, are each tried as first and as last.
  for (const char* when : {"31 Feb 23 09:00:00", "29 Feb 23 09:00", "31-Apr-23 00:00:00", "31 Jun 24 12:00"}) {
    SCOPED_TRACE(when);
    for (const char* option : {"--first", "--last"}) {
      const CliResult result = RunCli({"save", space.Input().string(), "--preview", option, when});
      EXPECT_EQ(result.exitCode, 2);
      EXPECT_EQ(result.out, "");
      EXPECT_NE(result.err.find(std::string("no such day: \"") + when + "\""), std::string::npos) << result.err;
    }
  }
  // The last days the months do have, a leap day among them.
  const CliResult result = RunCli({"save", space.Input().string(), "--preview", "--first", "29 Feb 24 09:00:00",
                                   "--last", "31 Mar 24 09:00:00", "--bin", "3600", "--types", "Ct"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("First Bin: 29 Feb 24  09:00:00\nLast Bin: 31 Mar 24  09:00:00\n"), std::string::npos)
      << result.out;
}

// A time whose bin would end after 31 Dec 68 23:59:59 would be shown as a year the date
// texts cannot tell apart (1 Jan 69 reads back as 1 Jan 68): refused with the range.
TEST(SaveCommand, ATimeWhoseBinTheDateTextsCannotShowIsRefusedWithTheRange) {
  Workspace space(kData / "save-basic", "in");
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string errPart;  // empty: accepted
  } rows[] = {
      {.name = "the latest second, its minute bin ending past it",
       .options = {"--first", "2177539199", "--bin", "60"},
       .errPart = "--first: out of range: the bin of 60 seconds that holds \"2177539199\" ends after"},
      {.name = "a last time late on the last day, with an hour bin",
       .options = {"--last", "31 Dec 68 23:00:01", "--bin", "3600"},
       .errPart = "--last: out of range: the bin of 3600 seconds"},
      {.name = "a last time past the latest second",
       .options = {"--last", "2177539200", "--bin", "60"},
       .errPart = "out of range: \"2177539200\" lies outside the times the date texts can show"},
      {.name = "a year the date texts read as 68",
       .options = {"--first", "1 Jan 69 00:00:00", "--bin", "60"},
       .errPart = "out of range: \"1 Jan 69 00:00:00\""},
      {.name = "the last minute bin that the date texts can show",
       .options = {"--first", "31 Dec 68 23:58:30", "--last", "31 Dec 68 23:59:00", "--bin", "60"},
       .errPart = ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = {"save", space.Input().string(), "--preview", "--types", "Ct"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    const CliResult result = RunCli(args);
    // 23:58:30 lies in the bin ending 23:59:00, and the last time is that bin's end, so the
    // preview has one bin.
    if (row.errPart.empty()) {
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_NE(result.out.find("First Bin: 31 Dec 68  23:59:00\nLast Bin: 31 Dec 68  23:59:00\n"), std::string::npos)
          << result.out;
      continue;
    }
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(row.errPart), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("1 Jan 00 00:00:00 to 31 Dec 68 23:59:59"), std::string::npos) << result.err;
  }
}

TEST(SaveCommand, SigtermCancelsThePassWithinAnEndlessLineAndExitsWith143) {
  Workspace space(kData / "save-basic", "in");
  // Monitor1.txt becomes an empty file extended to 256 << 30 bytes: only zeros, with no line end
  // to stop at.
  fs::remove(space.Input() / "Monitor1.txt");
  // The path is made canonical so it matches the path the child opens.
  const fs::path endless = fs::canonical(space.Input()) / "Monitor1.txt";
  std::ofstream(endless).close();
  fs::resize_file(endless, std::uintmax_t{256} << 30);  // sparse: no disk space, no line end
  CliProcess cli({"save", space.Input().string(), "--preview", "--bin", "60", "--first", "762944460", "--last",
                  "762944700", "--types", "Ct"});
  // The signal is sent only once the child has opened the endless file, so the pass is surely
  // inside it.
  ASSERT_TRUE(cli.WaitUntilOpen(endless, std::chrono::seconds(60)));
  ASSERT_EQ(kill(cli.Pid(), SIGTERM), 0);
  const CliResult result = cli.WaitAtMost(std::chrono::seconds(60));
  EXPECT_EQ(result.exitCode, 143);
  // The header is printed, then the first monitor's line ends as cancelled.
  EXPECT_TRUE(result.out.ends_with("Monitor   Readings/Errors/Skips/Extra/Ignored\nCtM001:  Preview cancel\n"))
      << result.out;
}

}  // namespace
