// zupfilescan-cli report run as a child process: where the page goes, what it says about
// files that cannot be read, and its exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>

#include "page_markup.h"
#include "platform/temporary_file.h"
#include "support/cli_process.h"
#include "support/files.h"
#include "support/gtest_checks.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using reporttest::Between;
using reporttest::PanelOf;
using reporttest::XmlProblem;

// The input copied into each workspace. The last check of the refusal test compares its
// Monitor1.txt with the copy's.
const fs::path kKnownCells = zfstest::DataFolder("report-known-cells");

using zfstest::FileNames;
using zfstest::ReadFile;
using zfstest::Workspace;

TEST(ReportCommand, WritesThePageBesideTheFolder) {
  const Workspace space(kKnownCells, "run7");
  const CliResult result = RunCli({"report", space.Input().string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The default page is named after the folder plus "-report.html" and placed in the folder's
  // parent.
  const fs::path page = space.Root() / "run7-report.html";
  EXPECT_EQ(result.out, "Report: " + page.string() + "\n");
  // The whole set of names is compared, so any leftover temporary fails the test.
  EXPECT_EQ(FileNames(space.Root()), (std::set<std::string>{"run7", "run7-report.html"}));  // no leftovers
  const std::string text = ReadFile(page);
  EXPECT_EQ(XmlProblem(text), "");
  EXPECT_FALSE(PanelOf(text, "M1").empty());
  // Self-contained: nothing is fetched and nothing runs.
  EXPECT_EQ(text.find("<script"), std::string::npos);
  // Together with the next two checks, this requires pictures to be embedded in the page rather
  // than fetched.
  EXPECT_EQ(text.find("src="), std::string::npos);
  EXPECT_EQ(text.find("url("), std::string::npos);
  EXPECT_EQ(text.find("<link"), std::string::npos);
}

// A folder given through a link has its page beside the link, where a save puts its run
// folder, not beside the link's target.
TEST(ReportCommand, WritesThePageBesideALinkGivenAsTheFolder) {
  const Workspace space(kKnownCells, "run7");
  fs::create_directory(space.Root() / "links");
  fs::create_directory_symlink(space.Input(), space.Root() / "links" / "alias");
  // The trailing slash must not change the name: the page is still named after the link, "alias".
  const CliResult result = RunCli({"report", (space.Root() / "links" / "alias").string() + "/"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const fs::path page = space.Root() / "links" / "alias-report.html";
  EXPECT_EQ(result.out, "Report: " + page.string() + "\n");
  EXPECT_TRUE(fs::is_regular_file(page));
  // The target folder run7 gets no page beside it.
  EXPECT_EQ(FileNames(space.Root()), (std::set<std::string>{"links", "run7"}));
}

// The table holds the numbers of the scan log line of every file.
TEST(ReportCommand, SummaryMatchesTheScanLog) {
  // Runs on both the known data and the bundled examples.
  for (const fs::path& folder : {kKnownCells, fs::path(ZFS_EXAMPLES_DIR)}) {
    SCOPED_TRACE(folder);
    const Workspace space(folder, "in");
    const CliResult scan = RunCli({"scan", space.Input().string()});
    ASSERT_EQ(scan.exitCode, 0);
    ASSERT_EQ(RunCli({"report", space.Input().string()}).exitCode, 0);
    const std::string page = ReadFile(space.Root() / "in-report.html");
    const std::regex logLine(R"((M\d+|LC):  (.+ \.\.\. .+|No date/time)   (\d+) / (\d+) / (\d+)(?: \(Line (\d+)\))?)");
    int lines = 0;
    for (std::sregex_iterator it(scan.out.begin(), scan.out.end(), logLine), end; it != end; ++it, ++lines) {
      const std::smatch& m = *it;
      SCOPED_TRACE(m.str());
      const std::string label = m[1];
      // Monitor rows link to the anchor of their panel; the LC row does not.
      const std::string head = label == "LC" ? "<tr><td>LC</td>"
                                             : "<tr><td><a href=\"#" + label + "\">" + label + "</a></td>";
      const std::string row = Between(page, head, "</tr>");
      std::string expected;
      const std::string span = m[2];
      if (span == "No date/time") {
        expected = "<td colspan=\"2\">No date/time</td>";
      } else {
        const std::size_t dots = span.find(" ... ");
        // Adding 5 skips " ... ".
        expected = "<td>" + span.substr(0, dots) + "</td><td>" + span.substr(dots + 5) + "</td>";
      }
      // Without "(Line n)", m[6] is empty, so the last cell is expected empty.
      expected += "<td class=\"n\">" + m[3].str() + "</td><td class=\"n\">" + m[4].str() + "</td><td class=\"n\">" +
                  m[5].str() + "</td><td class=\"n\">" + m[6].str() + "</td>";
      // Only the start of the row is compared, so the row may hold further cells.
      EXPECT_EQ(row.substr(0, expected.size()), expected);
    }
    // At least two log lines, so that the loop has checked something.
    EXPECT_GE(lines, 2);
  }
}

TEST(ReportCommand, AFileThatCannotBeReadGetsItsReasonInsteadOfAPanel) {
  const Workspace space(kKnownCells, "in");
  // A folder carrying a monitor file's name.
  fs::create_directory(space.Input() / "Monitor2.txt");  // found, but not a file one can read
  const CliResult result = RunCli({"report", space.Input().string(), "--out", (space.Root() / "r.html").string()});
  // The run exits with 1, yet the page below is still written.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Monitor2.txt"), std::string::npos) << result.err;
  const std::string page = ReadFile(space.Root() / "r.html");
  EXPECT_EQ(XmlProblem(page), "");
  const std::string panel = PanelOf(page, "M2");
  EXPECT_NE(panel.find("<p class=\"failure\">cannot open Monitor2.txt: not a regular file but a folder</p>"),
            std::string::npos)
      << panel;
  // The other monitor keeps its picture panel.
  EXPECT_NE(PanelOf(page, "M1").find("<image class=\"cells\""), std::string::npos);
}

TEST(ReportCommand, RefusesAPageReachedThroughALinkIntoTheInputFolder) {
  const Workspace space(kKnownCells, "in");
  // A link to the input folder, so an --out through it would land inside the input.
  fs::create_directory_symlink(space.Input(), space.Root() / "alias");
  const CliResult result = RunCli(
      {"report", space.Input().string(), "--out", (space.Root() / "alias" / "r.html").string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("not written into the input folder"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(space.Input() / "r.html"));
}

// One refused command line: the extra arguments, the exit status expected and a piece of its
// standard error.
struct RefusalCase {
  const char* name;
  std::vector<std::string> extra;
  int exitCode;
  std::string message;
};

TEST(ReportCommand, RefusesBadInputAndWritesNothing) {
  const Workspace space(kKnownCells, "in");
  // In this table, bad option values and conflicting options exit with 2, while targets that
  // cannot be written exit with 1.
  const RefusalCase cases[] = {
      {.name = "page into the input folder",
       .extra = {"--out", (space.Input() / "Monitor1.txt").string()},
       .exitCode = 1,
       .message = "not written into the input folder"},
      {.name = "folder of the page missing",
       .extra = {"--out", (space.Root() / "no" / "r.html").string()},
       .exitCode = 1,
       .message = "no folder for the report"},
      {.name = "page name taken by a folder",
       .extra = {"--out", space.Root().string() + "/taken"},
       .exitCode = 1,
       .message = "cannot replace"},
      {.name = "bin length not offered", .extra = {"--bin", "7"}, .exitCode = 2, .message = "--bin"},
      {.name = "bad monitor range", .extra = {"--monitors", "0-3"}, .exitCode = 2, .message = "--monitors"},
      {.name = "bad time", .extra = {"--first", "yesterday"}, .exitCode = 2, .message = "--first"},
      {.name = "summary into the input folder",
       .extra = {"--summary", (space.Input() / "s.csv").string()},
       .exitCode = 1,
       .message = "not written into the input folder"},
      {.name = "summary over the page",
       .extra = {"--out", (space.Root() / "r.html").string(), "--summary", (space.Root() / "r.html").string()},
       .exitCode = 2,
       .message = "one file"},
      {.name = "lights-on without hours", .extra = {"--lights-on", "07:00"}, .exitCode = 2, .message = "--light-hours"},
      {.name = "hours without lights-on", .extra = {"--light-hours", "12"}, .exitCode = 2, .message = "--lights-on"},
      {.name = "no clock time",
       .extra = {"--lights-on", "24:00", "--light-hours", "12"},
       .exitCode = 2,
       .message = "--lights-on"},
      {.name = "too many hours",
       .extra = {"--lights-on", "07:00", "--light-hours", "25"},
       .exitCode = 2,
       .message = "--light-hours"},
      {.name = "hours not a number",
       .extra = {"--lights-on", "07:00", "--light-hours", "abc"},
       .exitCode = 2,
       .message = "not a number: abc"},
      {.name = "actogram bin not dividing a day",
       .extra = {"--actogram-bin", "7"},
       .exitCode = 2,
       .message = "--actogram-bin"},
  };
  // Made once, before the loop, for the "page name taken by a folder" row; it is therefore
  // expected in every check of the names.
  fs::create_directory(space.Root() / "taken");
  for (const RefusalCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args{"report", space.Input().string()};
    args.insert(args.end(), row.extra.begin(), row.extra.end());
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_NE(result.err.find(row.message), std::string::npos) << result.err;
    // After each refusal, the root holds only what it held before: no page, table or temporary.
    EXPECT_EQ(FileNames(space.Root()), (std::set<std::string>{"in", "taken"}));
  }
  // The row aimed at Monitor1.txt left the input file unchanged.
  EXPECT_EQ(ReadFile(space.Input() / "Monitor1.txt"), ReadFile(kKnownCells / "Monitor1.txt"));
}

// Only a missing name or a regular file becomes the page, never through a link; a page it
// replaces keeps its mode; a name the file system cannot hold is refused before the work.
struct OutRow {
  const char* name;
  // Called on the workspace root; it makes whatever should stand at the name and returns the path
  // given as --out.
  std::function<fs::path(const fs::path& root)> target;  // sets up and names --out
  int exitCode;
  std::string err;  // standard error, "@" standing for the page's path
  // Runs after the command, on the path; by default it checks nothing.
  std::function<void(const fs::path& page)> check = [](const fs::path&) {};
};

TEST(ReportCommand, OutTargets) {
  // symlink_status reads the entry's own bits, masked to the permission bits.
  const auto perms = [](const fs::path& p) { return fs::symlink_status(p).permissions() & fs::perms::all; };
  const OutRow rows[] = {
      {.name = "a FIFO stays a FIFO",
       .target =
           [](const fs::path& root) {
             EXPECT_EQ(mkfifo((root / "r.html").c_str(), 0600), 0);
             return root / "r.html";
           },
       .exitCode = 1,
       .err = "zupfilescan-cli: cannot replace @: it is a FIFO\n",
       .check = [](const fs::path& page) { EXPECT_TRUE(fs::is_fifo(page)); }},
      {.name = "a device stays a device",
       .target = [](const fs::path&) { return fs::path("/dev/null"); },
       .exitCode = 1,
       .err = "zupfilescan-cli: cannot replace /dev/null: it is a device\n",
       .check = [](const fs::path& page) { EXPECT_TRUE(fs::is_character_file(page)); }},
      {.name = "a link is not written through",
       .target =
           [](const fs::path& root) {
             zfstest::WriteFile(root / "elsewhere.txt", "kept");
             // r.html becomes a link to elsewhere.txt, whose content must stay "kept".
             fs::create_symlink(root / "elsewhere.txt", root / "r.html");
             return root / "r.html";
           },
       .exitCode = 1,
       .err = "zupfilescan-cli: cannot replace @: it is a link\n",
       .check =
           [](const fs::path& page) {
             EXPECT_TRUE(fs::is_symlink(page));
             EXPECT_EQ(ReadFile(page.parent_path() / "elsewhere.txt"), "kept");
           }},
      {.name = "a page of mode 600 keeps its mode",
       .target =
           [](const fs::path& root) {
             zfstest::WriteFile(root / "r.html", "an older page");
             // The replaced page must still have mode 600 afterwards.
             fs::permissions(root / "r.html", fs::perms::owner_read | fs::perms::owner_write);
             return root / "r.html";
           },
       .exitCode = 0,
       .err = "",
       .check =
           [&](const fs::path& page) {
             EXPECT_EQ(perms(page), fs::perms::owner_read | fs::perms::owner_write);
             EXPECT_EQ(XmlProblem(ReadFile(page)), "");
           }},
      {.name = "a name of 250 bytes, longer than the temporary's room",
       .target = [](const fs::path& root) { return root / (std::string(245, 'p') + ".html"); },
       .exitCode = 0,
       .err = ""},
      {.name = "a name the file system cannot hold",
       .target = [](const fs::path& root) { return root / (std::string(251, 'p') + ".html"); },
       .exitCode = 1,
       .err = "zupfilescan-cli: cannot create @: the name is longer than the 255 bytes the file system holds\n",
       .check =
           [](const fs::path& page) {
             std::error_code tooLong;
             // The error_code overload keeps exists from throwing when the name is too long.
             EXPECT_FALSE(fs::exists(page, tooLong));
           }},
  };
  for (const OutRow& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh workspace for each row, since rows leave FIFOs and links behind.
    const Workspace space(kKnownCells, "in");
    const fs::path page = row.target(space.Root());
    // Taken after the set-up, so what the row made counts as already there.
    const std::set<std::string> before = FileNames(space.Root());
    const CliResult result = RunCli({"report", space.Input().string(), "--out", page.string()});
    EXPECT_EQ(result.exitCode, row.exitCode);
    std::string err = row.err;
    if (const std::size_t at = err.find('@'); at != std::string::npos) err.replace(at, 1, page.string());
    EXPECT_EQ(result.err, err);
    row.check(page);
    std::set<std::string> after = FileNames(space.Root());
    after.erase(page.filename().string());
    std::set<std::string> expected = before;
    // The page's own name is dropped from both sets, since it may exist on either side; any other
    // difference is a stray file.
    expected.erase(page.filename().string());
    EXPECT_EQ(after, expected) << "no temporaries, nothing else";
  }
}

TEST(ReportCommand, TheDefaultPageOfALongFolderNameIsRefusedBeforeTheWork) {
  // 250 bytes plus "-report.html" (12) gives 262.
  const Workspace space(kKnownCells, std::string(250, 'f'));  // the page's name needs 262 bytes
  const CliResult result = RunCli({"report", space.Input().string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("the name is longer than the 255 bytes the file system holds"), std::string::npos)
      << result.err;
  // No "Report" in standard error.
  EXPECT_EQ(result.err.find("Report"), std::string::npos) << "refused before the build";
  EXPECT_EQ(FileNames(space.Root()), std::set<std::string>{std::string(250, 'f')});
}

// What a name holds after a run: "earlier" (the text it held), "new" (a page or a table of
// this run) or something else, named.
std::string HeldBy(const fs::path& path) {
  // symlink_status makes a link count as "no regular file" instead of reading its target.
  if (!fs::is_regular_file(fs::symlink_status(path))) return "no regular file";
  const std::string text = ReadFile(path);
  // The tests write earlier files beginning with "earlier". A new page begins with the doctype and
  // a new table with its header.
  if (text.starts_with("earlier")) return "earlier";
  if (text.starts_with("<!DOCTYPE html>") || text.starts_with("monitor,channel,")) return "new";
  return "other: " + text.substr(0, 40);
}

// The summary table's target is checked before the work as the page's is, and a refusal
// names the file and why; the page already there stays as it was.
struct SummaryTargetRow {
  const char* name;
  // An empty path means the row cannot be set up here and is skipped.
  std::function<fs::path(const fs::path& root)> target;  // sets up and names --summary; empty path: skip
  std::string err;                                       // standard error, "@" standing for the table's path
};

TEST(ReportCommand, SummaryTargetsAreCheckedBeforeTheWork) {
  const SummaryTargetRow rows[] = {
      {.name = "a folder no one can write",
       .target =
           [](const fs::path&) {
             const fs::path folder = zfstest::UnwritableFolder();
             // UnwritableFolder may return an empty path, which skips this row.
             return folder.empty() ? folder : folder / "zfs-summary.csv";
           },
       .err = "zupfilescan-cli: cannot create @: Permission denied\n"},
      {.name = "a FIFO",
       .target =
           [](const fs::path& root) {
             EXPECT_EQ(mkfifo((root / "s.csv").c_str(), 0600), 0);
             return root / "s.csv";
           },
       .err = "zupfilescan-cli: cannot replace @: it is a FIFO\n"},
      {.name = "a link",
       .target =
           [](const fs::path& root) {
             // The link points at r.html, which holds "earlier page".
             fs::create_symlink(root / "r.html", root / "s.csv");
             return root / "s.csv";
           },
       .err = "zupfilescan-cli: cannot replace @: it is a link\n"},
      {.name = "a folder",
       .target =
           [](const fs::path& root) {
             fs::create_directory(root / "s.csv");
             return root / "s.csv";
           },
       .err = "zupfilescan-cli: cannot replace @: it is a folder\n"},
      {.name = "a name the file system cannot hold",
       .target = [](const fs::path& root) { return root / (std::string(252, 's') + ".csv"); },
       .err = "zupfilescan-cli: cannot create @: the name is longer than the 255 bytes the file system holds\n"},
  };
  for (const SummaryTargetRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Workspace space(kKnownCells, "in");
    const fs::path page = space.Root() / "r.html";
    // An earlier page at the valid --out, which must remain after the table is refused.
    zfstest::WriteFile(page, "earlier page");
    const fs::path table = row.target(space.Root());
    if (table.empty()) {
      // Printed in gtest's style; the row neither passes nor fails.
      std::cout << "[ SKIPPED  ] " << row.name << ": no such folder on this machine\n";
      continue;
    }
    const std::set<std::string> before = FileNames(space.Root());
    const CliResult result = RunCli(
        {"report", space.Input().string(), "--out", page.string(), "--summary", table.string()});
    EXPECT_EQ(result.exitCode, 1);
    std::string err = row.err;
    // Every row's message holds an "@".
    err.replace(err.find('@'), 1, table.string());
    EXPECT_EQ(result.err, err);
    // Nothing is reported on standard output, since nothing was written.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(HeldBy(page), "earlier");
    EXPECT_EQ(FileNames(space.Root()), before) << "no temporaries, nothing else";
  }
}

// A stop request or a failure while the page and the table go to their names. Up to the
// last look at the cancel, once both are on the disk, a cancel leaves both earlier files as
// they were; later it is too late, and the program says so. strace raises the signal or
// the failure at a chosen system call.
struct PlacingRow {
  const char* name;
  std::string injection;  // strace's inject= expression
  int exitCode;
  std::string err;   // standard error, "@" standing for the table's path
  std::string page;  // what each name holds afterwards (HeldBy)
  std::string table;
};

TEST(ReportCommand, SignalsAndFailuresAsTheFilesArePlaced) {
  // The whole test is skipped where strace cannot be used.
  if (const std::string why = StraceUnusableReason(); !why.empty()) GTEST_SKIP() << why;
  const std::string tooLate = "Report cancel came too late: the report is written\n";
  // A signal at an fsync before either rename leaves both earlier files (exit 128 + 15 = 143 for
  // SIGTERM, 128 + 2 = 130 for SIGINT). A signal at the first rename or at the folder's fsync
  // comes too late and exits with 0. An EIO on the second rename leaves the page new and the table
  // earlier.
  const PlacingRow rows[] = {
      {.name = "SIGTERM once the page is on the disk",
       .injection = "fsync:signal=TERM:when=1",
       .exitCode = 143,
       .err = "Report cancel\n",
       .page = "earlier",
       .table = "earlier"},
      {.name = "Ctrl-C once the table is on the disk too",
       .injection = "fsync:signal=INT:when=2",
       .exitCode = 130,
       .err = "Report cancel\n",
       .page = "earlier",
       .table = "earlier"},
      {.name = "SIGTERM as the page takes its name",
       .injection = "renameat:signal=TERM:when=1",
       .exitCode = 0,
       .err = tooLate,
       .page = "new",
       .table = "new"},
      {.name = "SIGTERM as the folder goes to the disk",
       .injection = "fsync:signal=TERM:when=3",
       .exitCode = 0,
       .err = tooLate,
       .page = "new",
       .table = "new"},
      {.name = "the table's rename fails after the page's",
       .injection = "renameat:error=EIO:when=2",
       .exitCode = 1,
       .err = "zupfilescan-cli: cannot replace @: Input/output error\n",
       .page = "new",
       .table = "earlier"},
  };
  for (const PlacingRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Workspace space(kKnownCells, "in");
    const fs::path page = space.Root() / "r.html";
    const fs::path table = space.Root() / "s.csv";
    zfstest::WriteFile(page, "earlier page");
    zfstest::WriteFile(table, "earlier table");
    // The command runs under strace: -f follows child processes, -qq and -o /dev/null keep
    // strace's own output out of standard error, and inject acts on the when-th matching call.
    const CliResult result = CliProcess({"report", space.Input().string(), "--out", page.string(), "--summary",
                                         table.string()},
                                        0, {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=" + row.injection})
                                 .WaitAtMost(std::chrono::seconds(120));
    EXPECT_EQ(result.exitCode, row.exitCode);
    std::string err = row.err;
    if (const std::size_t at = err.find('@'); at != std::string::npos) err.replace(at, 1, table.string());
    EXPECT_EQ(result.err, err);
    // The "Report:" and "Summary:" lines appear only on success.
    EXPECT_EQ(result.out, row.exitCode == 0 ? "Report: " + page.string() + "\nSummary: " + table.string() + "\n" : "");
    EXPECT_EQ(HeldBy(page), row.page);
    EXPECT_EQ(HeldBy(table), row.table);
    // No temporary survives, even after a signal or a failure.
    EXPECT_EQ(FileNames(space.Root()), (std::set<std::string>{"in", "r.html", "s.csv"})) << "no temporaries";
  }
}

// A temporary that a killed report left beside the page is removed by the next one; another
// page's is not.
TEST(ReportCommand, TheNextReportRemovesTheTemporariesOfAKilledOne) {
  const Workspace space(kKnownCells, "in");
  const std::vector<std::string> args{"report",    space.Input().string(),
                                      "--out",     (space.Root() / "r.html").string(),
                                      "--summary", (space.Root() / "s.csv").string()};
  // Files named as the temporaries of r.html and s.csv, as a killed report would have left them.
  zfstest::WriteFile(space.Root() / TemporaryNameFor("r.html", 7, 255), "left by a killed report");
  zfstest::WriteFile(space.Root() / TemporaryNameFor("s.csv", 7, 255), "left by a killed report");
  // Another page's temporary, which this run must leave alone.
  zfstest::WriteFile(space.Root() / TemporaryNameFor("other.html", 7, 255), "another page's");
  EXPECT_EQ(RunCli(args).exitCode, 0);
  EXPECT_EQ(FileNames(space.Root()),
            (std::set<std::string>{"in", "r.html", "s.csv", TemporaryNameFor("other.html", 7, 255)}));
}

// The summary table goes beside the page, whole, one row per channel of every monitor.
TEST(ReportCommand, WritesTheSummaryTableBesideThePage) {
  const Workspace space(kKnownCells, "in");
  const fs::path table = space.Root() / "table.csv";
  const CliResult result = RunCli({"report", space.Input().string(), "--summary", table.string(), "--lights-on",
                                   "07:30", "--light-hours", "12.5", "--actogram-bin", "15"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out,
            "Report: " + (space.Root() / "in-report.html").string() + "\nSummary: " + table.string() + "\n");
  EXPECT_EQ(FileNames(space.Root()), (std::set<std::string>{"in", "in-report.html", "table.csv"}));
  const std::string csv = ReadFile(table);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "monitor,channel,days,counts_per_day,sleep_min_per_day,sleep_light_min_per_day,sleep_dark_min_per_day,"
            "last_count,dead,repeated_lines,remark");
  // One header line plus one line for each of the 32 channels.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 32);
  EXPECT_NE(csv.find("\n1,1,"), std::string::npos);
  EXPECT_NE(csv.find("\n1,32,"), std::string::npos);
  const std::string page = ReadFile(space.Root() / "in-report.html");
  // The light and bin options must be echoed into the page.
  EXPECT_NE(page.find("lights on at 07:30 for 12.5 h"), std::string::npos);
  EXPECT_NE(page.find("in bins of 15 minutes"), std::string::npos);
}

TEST(ReportCommand, FolderWithoutMonitorFiles) {
  const Workspace space(zfstest::DataFolder("scan-only-lc"), "in");
  const CliResult result = RunCli({"report", space.Input().string()});
  EXPECT_EQ(result.exitCode, 1);
  // The message is compared exactly, and nothing is written beside the input.
  EXPECT_EQ(result.err, "No monitor files\n");
  EXPECT_EQ(FileNames(space.Root()), (std::set<std::string>{"in"}));
}

// The command writes a well-formed page with a panel of cells for every monitor file.
void ExpectReportOf(const fs::path& folder) {
  SCOPED_TRACE(folder);
  const Workspace space(folder, "in");
  const CliResult result = RunCli({"report", space.Input().string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string page = ReadFile(space.Root() / "in-report.html");
  EXPECT_EQ(XmlProblem(page), "");
  int panels = 0;
  // A monitor counts when its number has a .txt or a .csv file, from 1 to 120.
  for (int monitor = 1; monitor <= 120; ++monitor) {
    char name[20];
    std::snprintf(name, sizeof name, "Monitor%d.txt", monitor);
    char csv[20];
    std::snprintf(csv, sizeof csv, "Monitor%d.csv", monitor);
    if (!fs::exists(folder / name) && !fs::exists(folder / csv)) continue;
    ++panels;
    EXPECT_NE(PanelOf(page, "M" + std::to_string(monitor)).find("<image class=\"cells\""), std::string::npos)
        << monitor;
  }
  // At least one panel, so that a folder without monitors fails.
  EXPECT_GE(panels, 1);
}

TEST(ReportCommand, BundledExamples) { ExpectReportOf(ZFS_EXAMPLES_DIR); }

TEST(ReportCommand, EveryFolderOfRealRecordings) {
  ZFS_REQUIRE_REAL_DATA();
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(zfstest::RealDataFolder())) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  // Sorted because directory_iterator gives no fixed order.
  std::sort(folders.begin(), folders.end());
  // Asserted so that the loop below checks something.
  ASSERT_FALSE(folders.empty());
  for (const fs::path& folder : folders) ExpectReportOf(folder);
}

}  // namespace
