#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>

#include "cli_process.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(ZFS_TEST_DATA_DIR) + "/" + name; }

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
  EXPECT_TRUE(result.out.ends_with(ScanSection("M2:  12 Mar 15  00:01:00 ... 12 Mar 15  00:10:00   3 / 10 / 2 (Line 4)\n"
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
}

// Ctrl-C cancels the pass: Monitor1.txt is a pipe, so the pass is known to run (it has
// opened the file) when the interrupt is sent, and it reads the lines only after it.
TEST(ScanCommand, InterruptCancelsThePassAndExitsWith130) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zfs-cli-interrupt-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path pipe = folder / "Monitor1.txt";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

  CliProcess cli({"scan", folder.string()});
  const int writer = open(pipe.c_str(), O_WRONLY);  // returns once the pass has opened it
  ASSERT_GE(writer, 0);
  ASSERT_EQ(kill(cli.Pid(), SIGINT), 0);
  std::string lines;
  for (int minute = 1; minute <= 3; ++minute) {
    lines += std::to_string(minute) + "\t12 Mar 15\t00:0" + std::to_string(minute) + ":00\t1\t0\t0\t0\tCt\t0\t0";
    for (int channel = 0; channel < 32; ++channel) lines += "\t1";
    lines += "\r\n";
  }
  ASSERT_EQ(write(writer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  close(writer);
  const CliResult result = cli.Wait();

  EXPECT_EQ(result.exitCode, 130);
  EXPECT_TRUE(result.out.ends_with(ScanSection("M1:  12 Mar 15  00:01:00 ... 12 Mar 15  00:01:00   0 / 1 / 0\n"
                                               "Scan cancel\n")))
      << result.out;
  std::filesystem::remove_all(folder);
}

}  // namespace
