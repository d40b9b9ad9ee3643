// A scan and then the save it offers, over a small generated folder, as a user would run
// them: the input becomes up to three monitor files; the passes must complete, the scanned
// span must lie in the bin range, and every monitor's counts and files must add up to the
// bins of the save.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/output_name_limit.h"
#include "fuzz_support.h"
#include "model/line_rules.h"
#include "model/time_texts.h"
#include "run/bin_lengths.h"
#include "run/bin_range.h"
#include "run/run_state.h"
#include "save/output_sink.h"
#include "save/save_context.h"
#include "save/save_pass.h"
#include "save/save_plan.h"
#include "scan/scan_pass.h"
#include "support/memory_folder.h"

namespace {

// Keeps each input fast: a save of more bins than this is cut to its first ones.
constexpr std::int64_t kMaxBins = 400;
constexpr char kFileSeparator = '\x1e';
const char* const kFileNames[] = {"Monitor1.txt", "Monitor2.csv", "MonitorLC.txt"};

struct Settings {
  bool verify, tube, channel, extraSum, typeInColumn8, typeInName;
  std::int64_t binLength;  // when the scan proposes none
};

Settings ReadSettings(std::string_view& input) {
  const unsigned flags = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  const unsigned row = input.size() < 2 ? 0 : static_cast<unsigned char>(input[1]);
  input.remove_prefix(std::min<std::size_t>(input.size(), 2));
  return {.verify = (flags & 1) != 0,
          .tube = (flags & 6) == 2,
          .channel = (flags & 6) == 4,
          .extraSum = (flags & 8) != 0,
          .typeInColumn8 = (flags & 16) != 0,
          .typeInName = (flags & 32) != 0,
          .binLength = kBinLengths[row % kBinLengths.size()]};
}

void WriteFolder(std::string_view files) {
  for (const char* name : kFileNames) {
    const std::size_t cut = files.find(kFileSeparator);
    fuzz::WriteBytes(fuzz::ScratchFolder() / name, files.substr(0, cut));
    files = cut == std::string_view::npos ? std::string_view() : files.substr(cut + 1);
  }
}

void CheckScan(const RunState& state) {
  const std::int64_t earliest = state.EarliestAll;
  const std::int64_t latest = state.LatestAll;
  if (latest == 0) {
    FUZZ_CHECK(earliest == kNoReadingSeconds);
    return;
  }
  FUZZ_CHECK(latest > kScanEarliestValidSeconds && IsShowableSeconds(latest));
  FUZZ_CHECK(earliest > kScanEarliestValidSeconds && earliest <= latest);
}

std::int64_t NumberAfter(std::string_view line, std::string_view key) {
  const std::size_t at = line.find(key);
  FUZZ_CHECK(at != std::string_view::npos);
  return std::stoll(std::string(line.substr(at + key.size())));
}

// Every monitor line: skips and bins holding readings make up the bins; readings are those
// bins plus the extras.
void CheckSummaries(std::string_view log, std::int64_t bins) {
  while (!log.empty()) {
    const std::size_t cut = log.find('\n');
    const std::string_view line = log.substr(0, cut);
    log = cut == std::string_view::npos ? std::string_view() : log.substr(cut + 1);
    if (line.find(":  R=") == std::string_view::npos) continue;
    const std::int64_t readings = NumberAfter(line, "R=");
    const std::int64_t errors = NumberAfter(line, "E=");
    const std::int64_t skips = NumberAfter(line, "S=");
    const std::int64_t extras = NumberAfter(line, "X=");
    FUZZ_CHECK(skips >= 0 && skips <= bins && errors <= readings && extras <= readings);
    FUZZ_CHECK(readings - extras == bins - skips);
  }
}

}  // namespace

// The input: a byte of flags (verify, tube or channel files, sum, type in column 8, type
// in names), a byte choosing the bin length when the scan proposes none, then the files
// Monitor1.txt, Monitor2.csv and MonitorLC.txt, separated by the byte 0x1E.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = fuzz::AsText(data, size);
  const Settings settings = ReadSettings(input);
  WriteFolder(input);

  RunState state;
  OpenRunState(state, "\n");
  state.InputFolder.Set(fuzz::ScratchFolder());
  state.VerifyFlag = settings.verify;
  FUZZ_CHECK(ScanPass({.monitorMin = 1, .monitorMax = 2}, state).result == PassResult::kComplete);
  CheckScan(state);
  const PendingSnapshot scanned = state.Pending.Take();

  // The offer after the scan, as both front ends make it.
  const std::int64_t binLength = scanned.IntervalPopupUpdateFlag
                                     ? LengthOfIntervalRow(static_cast<int>(scanned.IntervalPopupListIndex))
                                     : settings.binLength;
  FUZZ_CHECK(binLength >= 1);
  SaveChoices choices;
  choices.inputFolder = fuzz::ScratchFolder();
  choices.monitors = {1, 2};
  choices.bins = BinRange::OfSpan(state.LatestAll == 0 ? 0 : state.EarliestAll.load(), state.LatestAll, binLength);
  if (choices.bins.Count() > kMaxBins) {
    choices.bins.stopTime = choices.bins.startTime + (kMaxBins - 1) * binLength;
  }
  choices.outputTypes = state.OutputTypes;
  if (settings.tube) choices.outputTypes.insert(choices.outputTypes.begin(), "Ct tube");
  choices.channelFiles = settings.channel;
  choices.extraSum = settings.extraSum;
  choices.typeInColumn8 = settings.typeInColumn8;
  choices.typeInFileName = settings.typeInName;
  SavePlan plan = MakeSavePlan(choices);
  plan.runName = "RunF";
  plan.runFolder = fuzz::ScratchFolder() / "RunF";

  // Both front ends refuse a save whose names would carry a type that cannot stand in a
  // file name; the pass refuses it as well, before it creates anything.
  const bool unfitName = UnfitNameTypeTag(plan.context, plan.typeInFileName).has_value();
  zfstest::MemoryFolder folder;
  const PassEnd outcome = RunSavePass(plan, PassSignals(state.ThreadKill), state.Output(), folder);
  if (unfitName) {
    FUZZ_CHECK(outcome.result == PassResult::kFailed && folder.files.empty());
    return 0;
  }
  FUZZ_CHECK(outcome.result == PassResult::kComplete);
  // The folder starts empty, so a save may remove no file of its own: the only removals
  // are of names that are not there (a tube without lines clears the file that an earlier
  // save into the folder may have left).
  FUZZ_CHECK(folder.removedUnknown == static_cast<int>(folder.removed.size()));
  const std::int64_t bins = plan.bins.Count();
  FUZZ_CHECK(bins >= 1 && bins <= kMaxBins);
  CheckSummaries(state.Pending.Take().WriteLogString, bins);
  for (const auto& [name, text] : folder.files) {
    FUZZ_CHECK(!text.empty());
    if (!settings.tube && !settings.channel) {
      // One line per type and bin.
      const auto lines = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n'));
      FUZZ_CHECK(lines == bins * static_cast<std::int64_t>(plan.context.types.size()));
    }
  }
  return 0;
}
