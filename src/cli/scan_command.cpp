// zupfilescan-cli scan DIR [--monitors A-B] [--no-verify] [--jobs N]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/interrupt.h"
#include "cli/jobs_option.h"
#include "cli/monitor_range.h"
#include "cli/pass_output.h"
#include "cli/progress_line.h"
#include "control/scan_offer.h"
#include "model/display_escape.h"
#include "model/time_texts.h"
#include "run/bin_lengths.h"
#include "run/bin_range.h"
#include "run/run_state.h"
#include "scan/input_folder.h"
#include "scan/scan_pass.h"

namespace {

// Filled by the parser through the shared pointer made in AddScanCommand, then read by RunScan
// when the subcommand runs.
struct ScanOptions {
  std::string folder;
  std::string monitors;  // empty: the range the folder holds
  bool noVerify = false;
  std::int64_t jobs = 0;  // 0: one worker per hardware thread
};

// Position 0 prints as "none" rather than as a date; any other position prints the date and time
// of its bin's end at this length.
std::string BinText(std::int64_t position, std::int64_t binLength) {
  if (position == 0) {
    return "none";
  }
  const DateTimeTexts texts = SplitSeconds2String(BinEndSeconds(position, binLength));
  return texts.date + " " + texts.time;
}

// What the window offers once the scan's thread has ended, on standard error.
void ReportOffer(RunState& state, const PendingSnapshot& pending, std::ostream& err) {
  // Starts from the length of the popup's opening row, which ProposedBinLength may replace from
  // what the scan left pending; the first and last bins are then reckoned at that length.
  const std::int64_t binLength = ProposedBinLength(pending, LengthOfIntervalRow(kOpeningIntervalRow));
  const ScanOffer offer = SettleScanOffer(state, binLength);
  const ScrollLimits& limits = offer.limits;
  const std::vector<std::string>& types = offer.types;

  err << "Bin length: " << binLength << " s\n";
  err << "First bin: " << BinText(limits.first, binLength) << "\n";
  err << "Last bin: " << BinText(limits.last, binLength) << "\n";
  err << "Data types:";
  for (std::size_t i = 0; i < types.size(); ++i) {
    err << (i == 0 ? " " : ", ") << EscapeForDisplay(types[i]);  // texts from the files
  }
  // With no types the line reads "Data types: none".
  err << (types.empty() ? " none\n" : "\n");
}

int RunScan(const ScanOptions& options) {
  RunState state;
  OpenRunState(state, "\n");
  const std::filesystem::path folder(options.folder);
  // Discovery logs to standard output before any pass; a folder without a monitor file ends here
  // as a failure.
  const InputFolderFindings found = DiscoverInputFolder(folder, state.CR);
  std::cout << found.logText << std::flush;
  if (!found.anyMonitor) {
    return kExitFailed;
  }
  PrintIgnoredTwins(folder, std::cerr);
  MonitorRange range{found.firstMonitor, found.lastMonitor};
  // A given --monitors replaces the range that discovery found.
  if (!options.monitors.empty()) range = *RangeGivenOrHeld(options.monitors, folder);
  state.InputFolder.Set(folder);
  state.VerifyFlag.store(!options.noVerify);
  // Cleared so the pass starts uncancelled; the interrupt guard below sets it on Ctrl-C or
  // SIGTERM.
  state.ThreadKill.store(false);
  const ScanRequest request{.monitorMin = range.min, .monitorMax = range.max, .workerCount = options.jobs};

  PassEnd outcome;
  int cancelledStatus = kExitInterrupted;
  {
    // Ctrl-C or SIGTERM cancels the pass as the window's Cancel button does.
    const InterruptToFlag interrupt(state.ThreadKill);
    // Made after the interrupt guard and so destroyed before it; the line is erased when the block
    // ends, before the log below writes to the terminal.
    const ProgressLine progress(state.Progress, "Scan", "readings", range);
    outcome = ScanPass(request, state);
    // Read inside the block, while the guard still exists, since the guard ends with the block.
    cancelledStatus = interrupt.CancelledExitStatus();
  }
  // The pending log is printed only after the progress line is gone, and the snapshot it returns
  // feeds the offer below.
  const PendingSnapshot pending = PrintPendingLog(state.Pending, std::cout);
  PrintFailure(outcome.status, std::cerr);
  // Only a complete scan offers anything: a part of the folder would offer a wrong span.
  if (outcome.IsComplete()) {
    ReportOffer(state, pending, std::cerr);
  }
  // A cancelled pass takes the status that the interrupt guard reported.
  return ExitStatusOf(outcome, cancelledStatus);
}

}  // namespace

// The options sit in a shared pointer captured by the run callback, so they stay alive after this
// function returns, until the parser fills them and the subcommand runs.
CliCommand AddScanCommand(CLI::App& app) {
  auto options = std::make_shared<ScanOptions>();
  CLI::App* parser = app.add_subcommand(
      "scan",
      "Scan a folder of monitor data files: the run log on standard output, the bin length, bin "
      "range and data types found on standard error.");
  parser->add_option("DIR", options->folder, "Input data folder")->required()->check(CLI::ExistingDirectory);
  parser
      ->add_option("--monitors", options->monitors,
                   "Monitor range to scan, e.g. 1-32 (default: the monitors the folder holds)")
      ->check(MonitorRangeValidator());
  parser->add_flag("--no-verify", options->noVerify, "Do not verify the data lines (faster; no data types)");
  AddJobsOption(*parser, options->jobs);
  return {parser, [options] { return RunScan(*options); }};
}
