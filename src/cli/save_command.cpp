#include <CLI/CLI.hpp>

#include "cli/command.h"

// Not built yet: the command exists so that main() can list it.
CliCommand AddSaveCommand(CLI::App& app) {
  CLI::App* parser = app.add_subcommand("save", "(not available yet)");
  return {parser, [] { return kExitFailed; }};
}
