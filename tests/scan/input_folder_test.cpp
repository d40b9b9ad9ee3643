/*
 * Tests DiscoverInputFolder, which turns a folder's listing into log text with the caller's line
 * end. It also reports whether any numbered monitor file exists, and the lowest and highest number
 * found. A fixture table, a temporary folder and a path-spelling check drive it.
 */
#include "scan/input_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "scan_test_support.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

// Expected log block with CR line ends: two empty lines, the title, the path on its own line, then
// the contents list as given.
std::string FolderLog(const std::filesystem::path& folder, const std::string& contents) {
  return "\r\r---------- Input Data Folder ----------\rInput Folder: \r" + folder.native() + "\rContents=\r" + contents;
}

TEST(InputFolder, ListsRunsOfMonitorsAndTheLightController) {
  struct Row {
    const char* name;
    const char* folder;
    const char* contents;
    bool anyMonitor;
    int first;
    int last;
  };
  // first and last are 0 when no numbered monitor file exists, as in the folder holding only the
  // light controller.
  const Row rows[] = {
      // Monitor3.txt, Monitor4.csv, Monitor5.txt make one run; Monitor0, Monitor121, Monitor007,
      // monitor9 and MonitorLC.csv are not listed; Monitor120 closes after the loop.
      {"runs", "scan-folder-runs", "Monitors: 3 - 5\rMonitor: 7\rMonitor: 120\rMonitor: LC\r", true, 3, 120},
      {"light controller alone", "scan-only-lc", "Monitor: LC\rNo monitor files\r", false, 0, 0},
      {"csv light controller is not listed", "scan-lc-csv-only", "Monitor: 2\r", true, 2, 2},
      {"two and a light controller", "scan-example", "Monitors: 1 - 2\rMonitor: LC\r", true, 1, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::filesystem::path folder = zfstest::DataFolder(row.folder);
    const InputFolderFindings found = DiscoverInputFolder(folder, "\r");
    EXPECT_EQ(found.logText, FolderLog(folder, row.contents));
    EXPECT_EQ(found.anyMonitor, row.anyMonitor);
    EXPECT_EQ(found.firstMonitor, row.first);
    EXPECT_EQ(found.lastMonitor, row.last);
  }
}

TEST(InputFolder, SingleMonitorsStandOnTheirOwnLines) {
  const zfstest::TempFolder temp("input-folder");
  const std::filesystem::path& folder = temp.Path();
  zfstest::WriteFile(folder / "Monitor2.txt", "x\n");
  zfstest::WriteFile(folder / "Monitor9.csv", "x\n");

  const InputFolderFindings found = DiscoverInputFolder(folder, "\n");
  // Numbers that are not adjacent, such as 2 and 9, each get their own "Monitor:" line rather than
  // a range, and a .csv file counts like a .txt.
  EXPECT_EQ(found.logText, "\n\n---------- Input Data Folder ----------\nInput Folder: \n" + folder.native() +
                               "\nContents=\nMonitor: 2\nMonitor: 9\n");
  EXPECT_EQ(found.firstMonitor, 2);
  EXPECT_EQ(found.lastMonitor, 9);
}

TEST(InputFolder, ShowsTheFullPathWithoutTrailingSeparatorOrDotSteps) {
  const std::filesystem::path folder = zfstest::DataFolder("scan-example");
  // The "..", the repeated folder name and the trailing empty element must all vanish, so the log
  // shows the same path as the plain folder.
  const std::filesystem::path spelled = folder / ".." / "scan-example" / "";
  EXPECT_EQ(DiscoverInputFolder(spelled, "\r").logText, FolderLog(folder, "Monitors: 1 - 2\rMonitor: LC\r"));

  const std::filesystem::path missing = folder / "no-such-folder";
  // A folder that does not exist is still shown by its path and reported as holding no monitor
  // files instead of failing.
  EXPECT_EQ(DiscoverInputFolder(missing, "\r").logText, FolderLog(missing, "No monitor files\r"));
}

}  // namespace
