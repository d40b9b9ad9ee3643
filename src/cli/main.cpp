// zupfilescan-cli: the scan and save passes without a window, for scripts and large jobs.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app_version.h"
#include "cli/command.h"

int main(int argc, char** argv) {
  CLI::App app{"ZUP File Scan without a window: scan, save or report a folder of monitor data files.",
               "zupfilescan-cli"};
  app.require_subcommand(1);
  const CliCommand scan = AddScanCommand(app);
  const CliCommand save = AddSaveCommand(app);
  const CliCommand report = AddReportCommand(app);
  app.set_version_flag("--version", std::string("zupfilescan-cli ") + kVersionText);
  // Every command with its options on one page; the manual page is made from it.
  app.set_help_all_flag("--help-all", "Print this help, every command and its options, and exit");
  // After the commands are added, so that their own help does not repeat it.
  app.footer(
      "Exit status: 0 complete, 1 pass error (or no monitor files, a run folder that exists without "
      "--force, a run folder that is the input folder or a link, a save larger than the free space of "
      "the disk, or a report's --out or --summary naming a link, a FIFO, a device, a folder or a place that "
      "cannot be written), 2 bad usage (also a run name whose file names the file system cannot hold, a data type "
      "for the file names that cannot stand in a file name, a --first or --last day that its month "
      "does not have, or a --first or --last time whose bin ends outside the range 1 Jan 00 00:00:00 - "
      "31 Dec 68 23:59:59), 130 cancelled by Ctrl-C, 143 cancelled by SIGTERM. A failed pass says on standard "
      "error which file failed and why. A cancel that comes once a report's files are on the disk is too "
      "late: they are placed, standard error says so, and the status is the report's own.");
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help, --help-all or --version: printed, exit status 0
  } catch (const CLI::ParseError& e) {
    // One line that says what is wrong, then the usage, and the usage exit status.
    std::cerr << "zupfilescan-cli: " << e.what() << "\n";
    const CLI::App* chosen = scan.parser->parsed()     ? scan.parser
                             : save.parser->parsed()   ? save.parser
                             : report.parser->parsed() ? report.parser
                                                       : &app;
    std::cerr << chosen->help();
    return kExitUsage;
  }
  return scan.parser->parsed() ? scan.run() : save.parser->parsed() ? save.run() : report.run();
}
