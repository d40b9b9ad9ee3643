// zupfilescan-cli scan DIR [--monitors A-B] [--no-verify]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/interrupt.h"
#include "cli/monitor_range.h"
#include "cli/pass_output.h"
#include "control/bin_lengths.h"
#include "control/run_state.h"
#include "control/scroll_rules.h"
#include "model/time_texts.h"
#include "scan/input_folder.h"
#include "scan/scan_pass.h"

namespace {

// The window's bin length before any proposal: the popup opens on 6 seconds.
constexpr std::int64_t kStartBinLength = 6;

struct ScanOptions {
  std::string folder;
  std::string monitors;  // empty: the range the folder holds
  bool noVerify = false;
};

std::string BinText(std::int64_t position, std::int64_t binLength) {
  if (position == 0) {
    return "none";
  }
  const DateTimeTexts texts = SplitSeconds2String(position * binLength);
  return texts.date + " " + texts.time;
}

// What the window offers once the scan's thread has ended: the bin length (the last
// proposal, else the length it started with), the first and last bin at that length, and
// the data types in the order of the output type popup.
void ReportOffer(RunState& state, const PendingSnapshot& pending, std::ostream& err) {
  const std::int64_t binLength =
      pending.IntervalPopupUpdateFlag ? LengthOfIntervalRow(static_cast<int>(pending.IntervalPopupListIndex))
                                      : kStartBinLength;
  const std::int64_t latest = state.LatestAll.load();
  const std::int64_t earliest = latest == 0 ? 0 : state.EarliestAll.load();
  const ScrollLimits limits = ComputeScrollLimits(earliest, latest, binLength);
  std::vector<std::string> types = state.OutputTypes;
  std::sort(types.begin(), types.end());

  err << "Bin length: " << binLength << " s\n";
  err << "First bin: " << BinText(limits.first, binLength) << "\n";
  err << "Last bin: " << BinText(limits.last, binLength) << "\n";
  err << "Data types:";
  for (std::size_t i = 0; i < types.size(); ++i) {
    err << (i == 0 ? " " : ", ") << types[i];
  }
  err << (types.empty() ? " none\n" : "\n");
}

int ExitStatusOf(ScanEnd end) {
  switch (end) {
    case ScanEnd::kComplete:
      return kExitComplete;
    case ScanEnd::kCancelled:
      return kExitInterrupted;
    case ScanEnd::kError:
      break;
  }
  return kExitFailed;
}

int RunScan(const ScanOptions& options) {
  RunState state;
  OpenRunState(state, "\n");
  const std::filesystem::path folder(options.folder);
  const InputFolderFindings found = DiscoverInputFolder(folder, state.CR);
  std::cout << found.logText << std::flush;
  if (!found.anyMonitor) {
    return kExitFailed;
  }
  MonitorRange range{found.firstMonitor, found.lastMonitor};
  if (!options.monitors.empty()) {
    range = ResolveMonitorRange(ParseMonitorRange(options.monitors).value());
  }
  state.InputFolder.Set(folder);
  state.MonitorMin = range.min;
  state.MonitorMax = range.max;
  state.VerifyFlag.store(!options.noVerify);
  state.ThreadKill.store(false);

  ScanEnd end = ScanEnd::kError;
  {
    // Ctrl-C cancels the pass as the window's Cancel button does.
    const InterruptToFlag interrupt(state.ThreadKill);
    end = ScanPass(state);
  }
  const PendingSnapshot pending = PrintPendingLog(state, std::cout);
  ReportOffer(state, pending, std::cerr);
  return ExitStatusOf(end);
}

}  // namespace

CliCommand AddScanCommand(CLI::App& app) {
  auto options = std::make_shared<ScanOptions>();
  CLI::App* parser = app.add_subcommand(
      "scan",
      "Scan a folder of monitor data files: the run log on standard output, the bin length, bin "
      "range and data types found on standard error.");
  parser->add_option("DIR", options->folder, "Input data folder")->required()->check(CLI::ExistingDirectory);
  parser->add_option("--monitors", options->monitors,
                     "Monitor range to scan, e.g. 1-32 (default: the monitors the folder holds)")
      ->check(MonitorRangeValidator());
  parser->add_flag("--no-verify", options->noVerify, "Do not verify the data lines (faster; no data types)");
  return {parser, [options] { return RunScan(*options); }};
}
