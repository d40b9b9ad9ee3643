// zupfilescan-cli save DIR [--run NAME] [--monitors A-B] [--bin SECONDS] [--first WHEN]
//   [--last WHEN] [--types LIST] [--average] [--channel-files] [--no-type-in-name]
//   [--no-type-in-col8] [--preview] [--force] [--jobs N]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/bin_time_validator.h"
#include "cli/command.h"
#include "cli/interrupt.h"
#include "cli/jobs_option.h"
#include "cli/monitor_range.h"
#include "cli/pass_output.h"
#include "cli/progress_line.h"
#include "cli/save_options.h"
#include "control/run_folder.h"
#include "control/run_name.h"
#include "control/save_settings.h"
#include "control/save_space.h"
#include "control/save_start.h"
#include "control/scan_offer.h"
#include "model/bin_time.h"
#include "model/display_escape.h"
#include "platform/absolute_path.h"
#include "run/bin_lengths.h"
#include "run/bin_range.h"
#include "run/run_state.h"
#include "save/save_pass.h"
#include "scan/scan_pass.h"

namespace {

namespace fs = std::filesystem;

struct SaveOptions {
  std::string folder;
  std::string run;
  std::string monitors;  // empty: the range the folder holds
  std::int64_t bin = 0;  // 0: as the scan suggests
  std::string first;     // empty: the first bin of the scanned span
  std::string last;      // empty: the last bin of the scanned span
  std::string types;     // empty and not given: as the window would mark them after the scan
  bool typesGiven = false;
  bool average = false;
  bool channelFiles = false;
  bool noTypeInName = false;
  bool noTypeInCol8 = false;
  bool preview = false;
  bool force = false;
  std::int64_t jobs = 0;  // 0: one worker per hardware thread
};

bool NeedsScan(const SaveOptions& options) {
  return options.bin == 0 || options.first.empty() || options.last.empty() || !options.typesGiven;
}

// Runs the scan as the window's Scan button would, its log unprinted, and settles the bin
// length and span as the window does when the scan ends. Returns the exit status to end
// with when the scan did not complete.
std::optional<int> ScanForOffer(RunState& state, const SaveOptions& options, MonitorRange range,
                                std::int64_t& binLength, ScanOffer& offer) {
  state.VerifyFlag.store(true);
  state.ThreadKill.store(false);
  PassEnd scanned;
  int cancelledStatus = kExitInterrupted;
  {
    const InterruptToFlag interrupt(state.ThreadKill);
    const ProgressLine progress(state.Progress, "Scan", "readings", range);
    scanned = ScanPass({.monitorMin = range.min, .monitorMax = range.max, .workerCount = options.jobs}, state);
    cancelledStatus = interrupt.CancelledExitStatus();
  }
  const PendingSnapshot pending = state.Pending.Take();
  if (!scanned.IsComplete()) {
    std::cerr << pending.ScanStatusString << "\n";
    PrintFailure(scanned.status, std::cerr);
    return ExitStatusOf(scanned, cancelledStatus);
  }
  if (options.bin == 0) binLength = ProposedBinLength(pending, binLength);
  offer = SettleScanOffer(state, binLength);
  return std::nullopt;
}

// The exit status of a run folder that cannot be used, after saying why.
std::optional<int> RefusedRunFolder(RunFolderCheck check) {
  if (check == RunFolderCheck::kUsable) return std::nullopt;
  std::cerr << RunFolderRefusalText(check) << "\n";
  return kExitFailed;
}

// The run name of a save, checked as the Save button checks it; none for a preview.
// Returns the exit status to end with when it is missing or invalid.
std::optional<int> CheckRunNameOption(const SaveOptions& options, std::optional<std::string>& runName) {
  if (options.preview) return std::nullopt;
  if (options.run.empty()) {
    std::cerr << "zupfilescan-cli: --run is required unless --preview is given\n";
    return kExitUsage;
  }
  runName = CheckRunName(options.run);
  if (!runName) {
    std::cerr << "Invalid RunName\n";
    return kExitUsage;
  }
  return std::nullopt;
}

// The monitor range given, else the one the input folder holds.
std::optional<int> SetMonitorRange(const fs::path& input, const SaveOptions& options, MonitorRange& range) {
  const std::optional<MonitorRange> given = RangeGivenOrHeld(options.monitors, input);
  if (!given) {
    std::cerr << "No monitor files\n";
    return kExitFailed;
  }
  range = *given;
  return std::nullopt;
}

// A --first or --last whose bin ends after the last time the date texts can show: the
// header and the files would show its end as a year they cannot tell from 1969. Returns
// the exit status to end with after saying why.
std::optional<int> RefusedBinTimes(const SaveOptions& options, std::int64_t binLength) {
  for (const auto& [option, value] : {std::pair{"--first", &options.first}, std::pair{"--last", &options.last}}) {
    if (value->empty()) continue;
    if (const std::optional<std::string> refused = RefusedBinTime(option, *value, binLength)) {
      std::cerr << "zupfilescan-cli: " << *refused << "\n";
      return kExitUsage;
    }
  }
  return std::nullopt;
}

// The settings of the save from the options; what they leave out comes from the scan's
// offer, as the window's controls would hold it.
SaveSettings SettingsOf(const SaveOptions& options, std::int64_t bin, const ScanOffer& offer) {
  // A time names the bin that holds it, as the scroll positions count.
  return {
      .binLength = bin,
      .firstBin = options.first.empty() ? offer.limits.first
                                        : ComputeScrollLimits(*ParseBinTime(options.first), 0, bin).first,
      .lastBin = options.last.empty() ? offer.limits.last
                                      : ComputeScrollLimits(0, *ParseBinTime(options.last), bin).last,
      .outputTypes = options.typesGiven ? SplitTypes(options.types) : OfferedMarkedTypes(offer),
      .sum = !options.average,
      .channelFiles = options.channelFiles,
      .dataTypeInFileName = !options.noTypeInName,
      .col8AsDataType = !options.noTypeInCol8,
      .preview = options.preview,
  };
}

// The exit status of a refused start, after saying why.
int RefusedStart(const SaveStart& start) {
  switch (start.refusal) {
    case SaveStartRefusal::kUnfitTypeTag:
      std::cerr
          << "zupfilescan-cli: the data type \"" << EscapeForDisplay(start.unfitType)
          << "\" cannot stand in a file name; leave it out with --no-type-in-name or choose others with --types\n";
      return kExitUsage;
    case SaveStartRefusal::kNameTooLong:
      std::cerr << "RunName too long\n";
      return kExitUsage;
    case SaveStartRefusal::kRunFolder:
      return RefusedRunFolder(start.folderCheck).value_or(kExitFailed);
    case SaveStartRefusal::kNoSpace:
      std::cerr << DescribeSpaceShortfall(start.space, start.plan.runFolder) << "\n";
      return kExitFailed;
    case SaveStartRefusal::kNone:
      break;
  }
  return kExitComplete;
}

// Runs the pass with the run folder prepared (and locked) under the interrupt guard that
// was set up before the folder was made, so that a signal at any moment after it ends the
// save through its own ending, which removes a folder it left empty.
int SaveAndReport(RunState& state, SaveStart& start, const InterruptToFlag& interrupt) {
  SavePlan& plan = start.plan;
  const std::string label = plan.preview ? "Preview" : "Save";
  PassEnd outcome = PassEnd::Cancelled();
  if (interrupt.Interrupted()) {
    std::cerr << label << " cancel\n";  // before the pass began
  } else {
    state.Progress.Reset();
    const ProgressLine progress(state.Progress, label, "bins", plan.monitors);
    outcome = SavePass(plan, PassSignals(state.ThreadKill), state.Output());
  }
  const int cancelledStatus = interrupt.CancelledExitStatus();
  PrintPendingLog(state.Pending, std::cout);
  PrintFailure(outcome.status, std::cerr);
  RemoveRunFolderOfFailedSave(plan.folder, outcome);
  return ExitStatusOf(outcome, cancelledStatus);
}

int RunSave(const SaveOptions& options) {
  std::optional<std::string> runName;
  if (const std::optional<int> refused = CheckRunNameOption(options, runName)) return *refused;
  RunState state;
  OpenRunState(state, "\n");
  const fs::path input = AbsoluteAsGiven(options.folder);
  state.InputFolder.Set(input);
  MonitorRange range;
  if (const std::optional<int> failed = SetMonitorRange(input, options, range)) return *failed;

  const fs::path runFolder = runName ? BesideFolderAsGiven(input, *runName) : fs::path();
  if (runName) {
    // Before a scan that may take long.
    if (const auto refused = RefusedRunFolder(CheckRunFolder(runFolder, input, options.force))) return *refused;
  }
  std::int64_t binLength = options.bin != 0 ? options.bin : LengthOfIntervalRow(kOpeningIntervalRow);
  if (options.bin != 0) {
    if (const std::optional<int> refused = RefusedBinTimes(options, options.bin)) return *refused;
  }
  ScanOffer offer;
  if (NeedsScan(options)) {
    if (const std::optional<int> failed = ScanForOffer(state, options, range, binLength, offer)) return *failed;
  }
  // After the scan only when the scan chose the bin length; else before it runs.
  if (const std::optional<int> refused = RefusedBinTimes(options, binLength)) return *refused;
  const SaveSettings settings = SettingsOf(options, binLength, offer);
  state.ThreadKill.store(false);
  // Ctrl-C or SIGTERM cancels the pass as the window's Cancel button does; from before the
  // run folder is made, so that no signal can leave it behind empty.
  const InterruptToFlag interrupt(state.ThreadKill);
  SaveStart start;
  if (runName) {
    start = StartSave(settings,
                      {.inputFolder = input,
                       .monitors = range,
                       .runName = *runName,
                       .useExisting = options.force,
                       .workerCount = options.jobs},
                      state.Output());
    if (!start.Started()) return RefusedStart(start);
  } else {
    start.plan = PlanSave(settings, input, range, options.jobs);
  }
  PrintIgnoredTwins(input, std::cerr);
  return SaveAndReport(state, start, interrupt);
}

}  // namespace

CliCommand AddSaveCommand(CLI::App& app) {
  auto options = std::make_shared<SaveOptions>();
  CLI::App* parser = app.add_subcommand(
      "save",
      "Save (or preview) a folder of monitor data files into periodic bins, in a folder named after "
      "the run beside DIR; the run log on standard output. What is not given comes from a scan, as "
      "the window would offer it.");
  parser->add_option("DIR", options->folder, "Input data folder")->required()->check(CLI::ExistingDirectory);
  parser->add_option("--run", options->run, "Run name: ASCII letters and digits (required unless --preview)");
  parser
      ->add_option("--monitors", options->monitors, "Monitor range, e.g. 1-32 (default: the monitors the folder holds)")
      ->check(MonitorRangeValidator());
  parser->add_option("--bin", options->bin, "Bin length in seconds (default: as the scan suggests)")
      ->check(BinLengthValidator());
  parser
      ->add_option("--first", options->first,
                   "First bin: the bin holding this time, \"12 Mar 15 08:30:00\" or a second count")
      ->check(BinTimeValidator());
  parser->add_option("--last", options->last, "Last bin: the bin holding this time")->check(BinTimeValidator());
  parser->add_option("--types", options->types, "Output data types in order, e.g. \"Ct,Pn\" or \"TA tube\"")
      ->each([options](const std::string&) { options->typesGiven = true; });
  parser->add_flag("--average", options->average, "Average several readings in one bin (default: sum)");
  parser->add_flag("--channel-files", options->channelFiles, "Write the 32 legacy channel files per monitor");
  parser->add_flag("--no-type-in-name", options->noTypeInName, "Leave the data type out of the file names");
  parser->add_flag("--no-type-in-col8", options->noTypeInCol8, "Write 0 in column 8 instead of the data type");
  parser->add_flag("--preview", options->preview, "Report as a save would, writing no files");
  parser->add_flag("--force", options->force, "Save into a run folder that already exists");
  AddJobsOption(*parser, options->jobs);
  return {parser, [options] { return RunSave(*options); }};
}
