#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zfstest {

// 5 Mar 24 09:00:00 as a second count; the save fixtures' times are near it.
inline constexpr std::int64_t kNine = 762944400;

// A save of a fixture folder whose every output byte is known: the expected files sit in
// a folder of the fixture. The save pass and the batch program both run every row.
struct GoldenSave {
  std::string name;
  std::string fixture;   // folder of tests/data holding the input
  std::string expected;  // folder inside the fixture holding the files the save writes
  std::string runName;
  int monitorMin = 1;
  int monitorMax = 2;
  std::int64_t binLength = 60;
  std::int64_t firstBin = 0;  // end times of the first and the last bin, as second counts
  std::int64_t lastBin = 0;
  std::vector<std::string> types = {};  // the output types chosen; empty: none chosen
  bool channelFiles = false;
  bool sum = true;         // extra readings summed into the bin, else averaged
  bool typeInName = true;  // the data type in the file names

  // What the log shows and the run state keeps afterwards.
  std::string mode;  // "Monitor", "Channel" or "Tube"
  std::string firstText;
  std::string lastText;
  int bins = 0;
  std::vector<std::string> summaries = {};   // one line per monitor, without its line end
  std::vector<std::string> typesAfter = {};  // the output types the run state holds after the save
};

const std::vector<GoldenSave>& GoldenSaves();

// The head of a save's log up to the column titles, each line ended by "\n": label is
// "Save" or "Preview", mode "Monitor", "Channel" or "Tube", folder empty for a preview.
std::string SaveLogHeader(const std::string& label, const std::string& mode, const std::string& first,
                          const std::string& last, std::int64_t binLength, int bins, bool sum,
                          const std::string& folder);

// The whole log of a golden save into runFolder, each line ended by "\n".
std::string GoldenLog(const GoldenSave& save, const std::filesystem::path& runFolder);

// The arguments of zupfilescan-cli for the same save of input, after the program's path.
std::vector<std::string> GoldenCliArguments(const GoldenSave& save, const std::filesystem::path& input);

}  // namespace zfstest
