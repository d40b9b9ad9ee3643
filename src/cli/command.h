#pragma once

#include <functional>

namespace CLI {
class App;
}

// A subcommand of zupfilescan-cli: its CLI11 parser and what runs when it was chosen.
// run returns the exit status: 0 complete, 1 pass error or nothing to do, 2 bad usage,
// 130 cancelled by Ctrl-C, 143 cancelled by SIGTERM.
struct CliCommand {
  CLI::App* parser = nullptr;
  std::function<int()> run;
};

inline constexpr int kExitComplete = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;
inline constexpr int kExitTerminated = 143;

CliCommand AddScanCommand(CLI::App& app);
CliCommand AddSaveCommand(CLI::App& app);
CliCommand AddReportCommand(CLI::App& app);
