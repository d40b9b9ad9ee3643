/*
 * Holds the table of golden saves and builds, from one row, the log the save should write and the
 * batch program's arguments for the same save. The table is a function-local static, built on the
 * first call and shared by every test after that. GoldenLog puts the head from SaveLogHeader
 * first, then one line per monitor summary, then the closing line. GoldenCliArguments turns each
 * field into its flag and adds a switch only where a row differs from GoldenSave's defaults.
 */
#include "support/golden_saves.h"

namespace zfstest {

const std::vector<GoldenSave>& GoldenSaves() {
  // Fields a row leaves out keep GoldenSave's defaults: monitors 1 to 2, 60 s bins, summing, and
  // the type in the names. The bin count follows from the bounds and the length. RunA has 60 s
  // bins from kNine + 60 to kNine + 300, which gives 5 bins. RunC has 120 s bins from kNine + 120
  // to kNine + 360, which gives bins at 2, 4 and 6 minutes, so 3. RunD has 30 s bins from kNine +
  // 60 to kNine + 120, which gives 60, 90 and 120 s, so 3.
  static const std::vector<GoldenSave> saves = {
      {.name = "monitor files, one type, summed per minute",
       .fixture = "save-basic",
       .expected = "expected-monitor-sum-60",
       .runName = "RunA",
       .firstBin = kNine + 60,
       .lastBin = kNine + 300,
       .types = {"Ct"},
       .mode = "Monitor",
       .firstText = "09:01:00",
       .lastText = "09:05:00",
       .bins = 5,
       .summaries = {"RunACtM001:  R=5    E=1    S=2    X=2    I=1", "RunACtM002:  R=2    E=0    S=4    X=1    I=0",
                     "RunACtLC:  R=3    E=0    S=3    X=1    I=0"},
       .typesAfter = {"Ct"}},
      {.name = "monitor files, three types averaged, no type in the names",
       .fixture = "save-basic",
       .expected = "expected-monitor-three-average-60",
       .runName = "RunB",
       .firstBin = kNine + 60,
       .lastBin = kNine + 300,
       .types = {"Ct", "Mv", "Pn"},
       .sum = false,
       .typeInName = false,
       .mode = "Monitor",
       .firstText = "09:01:00",
       .lastText = "09:05:00",
       .bins = 5,
       .summaries = {"RunBM001:  R=5    E=1    S=2    X=2    I=1", "RunBM002:  R=2    E=0    S=4    X=1    I=0",
                     "RunBLC:  R=3    E=0    S=3    X=1    I=0"},
       .typesAfter = {"Ct", "Mv", "Pn"}},
      // Channel files take the first of several types.
      {.name = "channel files summed over two-minute bins",
       .fixture = "save-basic",
       .expected = "expected-channel-sum-120",
       .runName = "RunC",
       .binLength = 120,
       .firstBin = kNine + 120,
       .lastBin = kNine + 360,
       .types = {"Ct", "Pn"},
       .channelFiles = true,
       .mode = "Channel",
       .firstText = "09:02:00",
       .lastText = "09:06:00",
       .bins = 3,
       .summaries = {"RunCCtM001C:  R=6    E=1    S=0    X=3    I=2", "RunCCtM002C:  R=2    E=0    S=2    X=1    I=0",
                     "RunCCtDayLight:  R=3    E=0    S=2    X=2    I=0"},
       .typesAfter = {"Ct"}},
      // With no type chosen the save writes Ct, and the run state holds it afterwards.
      {.name = "channel files averaged over half-minute bins",
       .fixture = "save-basic",
       .expected = "expected-channel-average-30",
       .runName = "RunD",
       .binLength = 30,
       .firstBin = kNine + 60,
       .lastBin = kNine + 120,
       .channelFiles = true,
       .sum = false,
       .typeInName = false,
       .mode = "Channel",
       .firstText = "09:01:00",
       .lastText = "09:02:00",
       .bins = 3,
       .summaries = {"RunDM001C:  R=2    E=1    S=1    X=0    I=1", "RunDM002C:  R=0    E=0    S=3    X=0    I=0",
                     "RunDDayLight:  R=2    E=0    S=1    X=0    I=0"},
       .typesAfter = {"Ct"}},
      // Only the tubes that had lines get a file; the type's tube mark is gone afterwards.
      {.name = "tube files",
       .fixture = "save-tube",
       .expected = "expected-tube-sum-60",
       .runName = "RunE",
       .monitorMin = 3,
       .monitorMax = 4,
       .firstBin = kNine + 60,
       .lastBin = kNine + 180,
       .types = {"TA tube", "Ct"},
       .mode = "Tube",
       .firstText = "09:01:00",
       .lastText = "09:03:00",
       .bins = 3,
       .summaries = {"RunETAM003T:  R=3    E=1    S=1    X=1    I=0", "RunETAM004T:  R=0    E=0    S=3    X=0    I=0"},
       .typesAfter = {"TA"}},
  };
  // Returned by const reference: callers read the same rows and never copy or change them.
  return saves;
}

std::string SaveLogHeader(const std::string& label, const std::string& mode, const std::string& first,
                          const std::string& last, std::int64_t binLength, int bins, bool sum,
                          const std::string& folder) {
  // The head starts with a line end, so the block appears as a new paragraph after whatever the
  // log held before it.
  std::string text = "\n---------- " + label + " " + mode + " Files ----------\n";
  // The date is always 5 Mar 24, the day of kNine; only the times come from the row.
  text += "First Bin: 5 Mar 24  " + first + "\nLast Bin: 5 Mar 24  " + last + "\n";
  text += "Bin length (sec): " + std::to_string(binLength) + "\nOutput Bins: " + std::to_string(bins) + "\n";
  text += sum ? "Extra readings: Sum into bin\n" : "Extra readings: Average into bin\n";
  // A preview passes an empty folder, which leaves out both Output Folder lines.
  if (!folder.empty()) text += "Output Folder: \n" + folder + "\n";
  // The column titles come after a blank line; the monitor summaries follow them with nothing in
  // between.
  return text + "\nMonitor   Readings/Errors/Skips/Extra/Ignored\n";
}

std::string GoldenLog(const GoldenSave& save, const std::filesystem::path& runFolder) {
  std::string log = SaveLogHeader("Save", save.mode, save.firstText, save.lastText, save.binLength, save.bins, save.sum,
                                  runFolder.string());
  // The table stores the summaries without line ends, so each one gets its "\n" here.
  for (const std::string& line : save.summaries) log += line + "\n";
  return log + "Save complete\n";
}

std::vector<std::string> GoldenCliArguments(const GoldenSave& save, const std::filesystem::path& input) {
  // The monitors are written as "min-max", for example "3-4" for the tube row. The bin length and
  // bounds are plain second counts, so RunA passes --first 762944460.
  std::vector<std::string> args = {
      "save",       input.string(),
      "--run",      save.runName,
      "--monitors", std::to_string(save.monitorMin) + "-" + std::to_string(save.monitorMax),
      "--bin",      std::to_string(save.binLength),
      "--first",    std::to_string(save.firstBin),
      "--last",     std::to_string(save.lastBin)};
  // Always given, also empty: without it the program scans first to mark the types.
  std::string list;
  // The types are joined by commas with none in front: {"TA tube", "Ct"} gives "TA tube,Ct". This
  // goes in as one argument, so the space stays inside it. A row with no types gives "".
  for (const std::string& type : save.types) list += (list.empty() ? "" : ",") + type;
  args.insert(args.end(), {"--types", list});
  // Only values that differ from the defaults get a switch; summing and a type in the name need
  // none.
  if (save.channelFiles) args.push_back("--channel-files");
  if (!save.sum) args.push_back("--average");
  if (!save.typeInName) args.push_back("--no-type-in-name");
  return args;
}

}  // namespace zfstest
