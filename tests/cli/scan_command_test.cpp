#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/cli_process.h"
#include "support/files.h"
#include "support/monitor_lines.h"
#include "support/temp_folder.h"
#include "support/test_folders.h"

namespace {

std::string Fixture(const std::string& name) { return zfstest::DataFolder(name).string(); }

std::string FolderSection(const std::string& folder, const std::string& contents) {
  return "\n\n---------- Input Data Folder ----------\nInput Folder: \n" + folder + "\nContents=\n" + contents;
}

std::string ScanSection(const std::string& lines, bool verify = true) {
  return std::string("\n---------- File Scan ----------\nMonitor   Earliest ... Latest   Errors/Readings/Invalid") +
         (verify ? "\n" : "   Verify off\n") + lines;
}

TEST(ScanCommand, PrintsTheLogAndWhatTheWindowWouldOffer) {
  const CliResult result = RunCli({"scan", Fixture("scan-example")});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, FolderSection(Fixture("scan-example"), "Monitors: 1 - 2\nMonitor: LC\n") +
                            ScanSection("M1:  12 Mar 15  00:01:00 ... 12 Mar 15  00:10:00   0 / 10 / 0\n"
                                        "M2:  12 Mar 15  00:01:00 ... 12 Mar 15  00:10:00   3 / 10 / 2 (Line 4)\n"
                                        "LC:  No date/time   0 / 0 / 1 (Line 1)\n"
                                        "Scan complete\n"));
  EXPECT_EQ(result.err,
            "Bin length: 60 s\nFirst bin: 12 Mar 15 00:01:00\nLast bin: 12 Mar 15 00:10:00\nData types: Ct\n");
}

TEST(ScanCommand, SortsTypesAndRoundsTheBinRangeOutward) {
  // Readings 10:00:00 to 10:00:30, 10 s apart; types in plain byte order.
  const CliResult result = RunCli({"scan", Fixture("scan-types-and-status")});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err,
            "Bin length: 10 s\nFirst bin: 12 Mar 15 10:00:00\nLast bin: 12 Mar 15 10:00:30\n"
            "Data types: 0, Ct, Ct tube, LongType1, Pn\n");

  const CliResult unverified = RunCli({"scan", Fixture("scan-types-and-status"), "--no-verify"});
  EXPECT_EQ(unverified.exitCode, 0);
  EXPECT_NE(unverified.out.find("Errors/Readings/Invalid   Verify off\n"), std::string::npos);
  EXPECT_TRUE(unverified.err.ends_with("Data types: none\n"));
}

TEST(ScanCommand, WithoutReadingsKeepsTheStartBinLengthAndOffersNoBin) {
  const CliResult result = RunCli({"scan", Fixture("scan-all-malformed")});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "Bin length: 6 s\nFirst bin: none\nLast bin: none\nData types: none\n");
}

TEST(ScanCommand, RangeBelowItsStartScansTheStartMonitorOnly) {
  const CliResult result = RunCli({"scan", Fixture("scan-example"), "--monitors", "2-1"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(
      result.out.ends_with(ScanSection("M2:  12 Mar 15  00:01:00 ... 12 Mar 15  00:10:00   3 / 10 / 2 (Line 4)\n"
                                       "LC:  No date/time   0 / 0 / 1 (Line 1)\n"
                                       "Scan complete\n")))
      << result.out;
}

TEST(ScanCommand, FailuresExitWithOne) {
  const CliResult none = RunCli({"scan", Fixture("scan-only-lc")});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, FolderSection(Fixture("scan-only-lc"), "Monitor: LC\nNo monitor files\n"));

  const CliResult unreadable = RunCli({"scan", Fixture("scan-unreadable-file")});
  EXPECT_EQ(unreadable.exitCode, 1);
  EXPECT_TRUE(unreadable.out.ends_with("M2:  Scan error\n")) << unreadable.out;
  // Which file and why, and no offer from a scan that did not complete.
  EXPECT_EQ(unreadable.err, "zupfilescan-cli: cannot open " + Fixture("scan-unreadable-file") +
                                "/Monitor2.txt: not a regular file but a folder\n");
}

// Type texts come from the files: control bytes reach neither the terminal nor the log.
TEST(ScanCommand, ShowsTypeTextsEscaped) {
  zfstest::TempFolder root("types");
  std::string text;
  for (const char* type : {"Ct", "\x1b]0;owned\x07", "\x1b[2J"}) {
    text += zfstest::MonitorLine({"1", "5 Mar 24", "09:01:00", "1", "0", "0", "0", type, "0", "0"}) + "\r\n";
  }
  zfstest::WriteFile(root.Path() / "Monitor1.txt", text);
  const CliResult result = RunCli({"scan", root.Path().string()});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.err.ends_with("Data types: \\x1b[2J, \\x1b]0;owned\\x07, Ct\n")) << result.err;
  EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
}

// The log lists the folder as its Part says; standard error names the files no pass reads.
TEST(ScanCommand, NamesEachIgnoredCsvTwin) {
  const CliResult result = RunCli({"scan", Fixture("scan-folder-runs")});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(
      result.err.starts_with("zupfilescan-cli: Monitor7.csv is ignored: Monitor7.txt is read instead\n"
                             "zupfilescan-cli: MonitorLC.csv is ignored: MonitorLC.txt is read instead\n"
                             "Bin length: "))
      << result.err;
  EXPECT_EQ(result.out.find("csv"), std::string::npos);
}

TEST(ScanCommand, BadUsageExitsWithTwoAndTheUsage) {
  const std::string folder = Fixture("scan-example");
  const std::vector<std::vector<std::string>> rows = {
      {"scan"},
      {"scan", folder, "--bogus"},
      {"scan", folder, "--monitors", "0-5"},
      {"scan", folder, "--monitors", "3-121"},
      {"scan", folder, "--monitors", "three"},
      {"scan", folder, "--monitors", "1-"},
      {"scan", folder + "/no-such-folder"},
      {"scan", folder, "--jobs", "-1"},
      {"scan", folder, "--jobs", "two"},
  };
  for (const std::vector<std::string>& args : rows) {
    SCOPED_TRACE(args.back());
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.empty());
    EXPECT_TRUE(result.err.starts_with("zupfilescan-cli: ")) << result.err;
    EXPECT_NE(result.err.find("Usage:"), std::string::npos) << result.err;
  }
}

TEST(ScanCommand, HelpNamesTheOptions) {
  const CliResult result = RunCli({"scan", "--help"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("--monitors"), std::string::npos);
  EXPECT_NE(result.out.find("--no-verify"), std::string::npos);
  EXPECT_NE(result.out.find("--jobs"), std::string::npos);
}

TEST(ScanCommand, AnyNumberOfWorkersPrintsWhatOneWorkerPrints) {
  const CliResult one = RunCli({"scan", Fixture("scan-types-and-status"), "--jobs", "1"});
  EXPECT_EQ(one.exitCode, 0);
  for (const char* jobs : {"0", "3"}) {
    SCOPED_TRACE(jobs);
    const CliResult many = RunCli({"scan", Fixture("scan-types-and-status"), "--jobs", jobs});
    EXPECT_EQ(many.exitCode, 0);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
  }
}

// Ctrl-C cancels the pass: Monitor1.txt is a pipe, so the pass is known to run (it has
// opened the file) when the interrupt is sent, and it reads the lines only after it.
// A monitor file far too large to be read in the life of a test, without a line end: a
// sparse file costs no disk space. The pass is cut off while it skips the rest of the cut
// line, where only the reader's own cancel poll can stop it.
std::filesystem::path EndlessFile(const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path file = std::filesystem::canonical(folder) / name;
  std::ofstream(file).close();
  std::filesystem::resize_file(file, std::uintmax_t{256} << 30);
  return file;
}

TEST(ScanCommand, SignalsCancelThePassPrintTheLogAndSetTheExitStatus) {
  struct Row {
    const char* name;
    int signal;
    int exitCode;
  };
  const Row rows[] = {
      {.name = "Ctrl-C", .signal = SIGINT, .exitCode = 130},
      {.name = "SIGTERM", .signal = SIGTERM, .exitCode = 143},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const zfstest::TempFolder temp("cli-interrupt");
    const std::filesystem::path& folder = temp.Path();
    std::filesystem::copy_file(Fixture("scan-example") + "/Monitor1.txt", folder / "Monitor1.txt");
    const std::filesystem::path endless = EndlessFile(folder, "Monitor2.txt");

    // One worker: Monitor2 is then opened only once Monitor1 is done.
    CliProcess cli({"scan", folder.string(), "--jobs", "1"});
    ASSERT_TRUE(cli.WaitUntilOpen(endless, std::chrono::seconds(60)));
    ASSERT_EQ(kill(cli.Pid(), row.signal), 0);
    const CliResult result = cli.WaitAtMost(std::chrono::seconds(60));

    EXPECT_EQ(result.exitCode, row.exitCode);
    // Cancelled before or after the first (cut) line of the endless file.
    EXPECT_TRUE(result.out.find("M1:  12 Mar 15  00:01:00 ... 12 Mar 15  00:10:00   0 / 10 / 0\n"
                                "M2:  No date/time   0 / 0 / ") != std::string::npos)
        << result.out;
    EXPECT_TRUE(result.out.ends_with("\nScan cancel\n")) << result.out;
    EXPECT_EQ(result.err, "") << "a scan that did not complete offers nothing";
  }
}

}  // namespace
