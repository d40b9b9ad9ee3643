// zupfilescan-cli: the scan and save passes without a window, for scripts and large jobs.
#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/command.h"

int main(int argc, char** argv) {
  CLI::App app{"ZUP File Scan without a window: scan, save or report a folder of monitor data files.",
               "zupfilescan-cli"};
  app.require_subcommand(1);
  const CliCommand scan = AddScanCommand(app);
  const CliCommand save = AddSaveCommand(app);
  const CliCommand report = AddReportCommand(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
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
