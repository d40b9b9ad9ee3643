/*
 * Tests how monitor files are named and found in a folder. MonitorBaseName writes numbers without
 * leading zeros and writes kLightControllerMonitor as LC. FindMonitorFile picks a monitor's .txt
 * before its .csv, and IgnoredTwinFiles lists each .csv that a .txt of the same monitor shadows.
 * The fixture gives each test a temporary folder in which Touch writes one-byte files.
 */
#include "model/monitor_file.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class MonitorFileTest : public ::testing::Test {
 protected:
  void Touch(const char* name) { zfstest::WriteFile(folder_ / name, "x"); }

  zfstest::TempFolder temp_{"monitor-file"};
  // This is a reference to the path owned by temp_. temp_ is declared first, so the path exists
  // when folder_ binds to it.
  const fs::path& folder_ = temp_.Path();
};

TEST(MonitorBaseName, NumbersWithoutLeadingZerosAndTheLightController) {
  EXPECT_EQ(MonitorBaseName(1), "Monitor1");
  EXPECT_EQ(MonitorBaseName(12), "Monitor12");
  EXPECT_EQ(MonitorBaseName(120), "Monitor120");
  EXPECT_EQ(MonitorBaseName(kLightControllerMonitor), "MonitorLC");
}

TEST_F(MonitorFileTest, PrefersTxtOverCsv) {
  Touch("Monitor7.txt");
  Touch("Monitor7.csv");
  Touch("Monitor12.csv");
  Touch("MonitorLC.csv");
  EXPECT_EQ(FindMonitorFile(folder_, 7), folder_ / "Monitor7.txt");
  EXPECT_EQ(FindMonitorFile(folder_, 12), folder_ / "Monitor12.csv");
  // Monitor 121 is looked up under the name MonitorLC.
  EXPECT_EQ(FindMonitorFile(folder_, 121), folder_ / "MonitorLC.csv");
  EXPECT_EQ(FindMonitorFile(folder_, 3), std::nullopt);
  Touch("Monitor03.txt");
  // Monitor03.txt does not match monitor 3, because base names carry no leading zeros.
  EXPECT_EQ(FindMonitorFile(folder_, 3), std::nullopt);
  Touch("MonitorLC.txt");
  EXPECT_EQ(FindMonitorFile(folder_, 121), folder_ / "MonitorLC.txt");
}

TEST_F(MonitorFileTest, IgnoredTwinsAreTheCsvFilesBesideATxtOfTheSameMonitor) {
  for (const char* name : {"Monitor7.txt", "Monitor7.csv", "Monitor12.csv", "Monitor120.txt", "Monitor120.csv",
                           "MonitorLC.txt", "MonitorLC.csv", "Monitor07.csv"}) {
    Touch(name);
  }
  // Only .csv files beside a .txt of the same monitor are listed, in the order 7, 120, LC.
  // Monitor12.csv has no twin, and Monitor07.csv matches no monitor name. A missing folder gives
  // an empty list.
  EXPECT_EQ(IgnoredTwinFiles(folder_), (std::vector<std::string>{"Monitor7.csv", "Monitor120.csv", "MonitorLC.csv"}));
  EXPECT_TRUE(IgnoredTwinFiles(folder_ / "absent").empty());
}

TEST_F(MonitorFileTest, AMissingFolderFindsNothing) { EXPECT_EQ(FindMonitorFile(folder_ / "absent", 1), std::nullopt); }

}  // namespace
