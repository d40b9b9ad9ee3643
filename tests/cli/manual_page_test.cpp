// The batch program's manual page lists the same commands, options and exit statuses as
// its --help-all, so that neither can change without the other.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/cli_process.h"
#include "support/files.h"

namespace {

using OptionsByCommand = std::map<std::string, std::set<std::string>>;  // "" holds the program's own

std::set<std::string> LongOptions(const std::string& text) {
  static const std::regex option("--[a-z][a-z0-9-]*");
  std::set<std::string> found;
  for (std::sregex_iterator at(text.begin(), text.end(), option), end; at != end; ++at) found.insert(at->str());
  return found;
}

// --help-all: the program's options, then under "Subcommands:" each command's name alone
// on a line, followed by its indented help.
OptionsByCommand HelpOptions(const std::string& help) {
  OptionsByCommand options;
  std::string command;
  bool inCommands = false;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (line == "Subcommands:") {
      inCommands = true;
    } else if (line.starts_with("Exit status:")) {
      break;
    } else if (inCommands && !line.empty() && line[0] != ' ') {
      command = line;
      options[command];
    } else {
      for (const std::string& option : LongOptions(line)) options[command].insert(option);
    }
  }
  return options;
}

// The manual page: each command under its own .SS heading, the program's options under
// OPTIONS; roff writes a hyphen as \-.
OptionsByCommand ManualOptions(std::string page) {
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  OptionsByCommand options;
  std::string section;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    std::smatch heading;
    if (std::regex_search(line, heading, std::regex(R"(^\.SS "([a-z-]+))"))) {
      section = heading[1];
      options[section];
    } else if (line.starts_with(".SH")) {
      section = line == ".SH OPTIONS" ? "" : "-";
    } else if (section != "-") {
      for (const std::string& option : LongOptions(line)) options[section].insert(option);
    }
  }
  return options;
}

// The synopsis: a line ".B zupfilescan-cli COMMAND" starts a command's options, ".br" ends
// them; the program's own line names no command.
OptionsByCommand SynopsisOptions(std::string page) {
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  const std::size_t from = page.find(".SH SYNOPSIS");
  const std::size_t to = page.find(".SH", from + 1);
  OptionsByCommand options;
  std::string command;
  std::istringstream lines(page.substr(from, to - from));
  for (std::string line; std::getline(lines, line);) {
    std::smatch start;
    if (std::regex_match(line, start, std::regex(R"(\.B zupfilescan-cli ?([a-z]*))"))) {
      command = start[1];
      options[command];
    } else {
      for (const std::string& option : LongOptions(line)) options[command].insert(option);
    }
  }
  return options;
}

std::set<std::string> Numbers(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (std::sregex_iterator at(text.begin(), text.end(), pattern), end; at != end; ++at) found.insert((*at)[1]);
  return found;
}

TEST(ManualPage, ListsTheCommandsOptionsAndExitStatusesOfHelp) {
  const CliResult help = RunCli({"--help-all"});
  ASSERT_EQ(help.exitCode, 0);
  const std::string page = zfstest::ReadFile(ZFS_CLI_MANUAL_PAGE);
  ASSERT_FALSE(page.empty());

  const OptionsByCommand fromHelp = HelpOptions(help.out);
  EXPECT_TRUE(fromHelp.contains("scan") && fromHelp.contains("save")) << help.out;
  EXPECT_EQ(ManualOptions(page), fromHelp);
  EXPECT_EQ(SynopsisOptions(page), fromHelp);

  const std::size_t statusAt = page.find(".SH EXIT STATUS");
  ASSERT_NE(statusAt, std::string::npos);
  const std::set<std::string> manualStatuses = Numbers(page.substr(statusAt, page.find(".SH", statusAt + 1) - statusAt),
                                                       std::regex(R"(\.B (\d+))"));
  const std::size_t footerAt = help.out.find("Exit status:");
  ASSERT_NE(footerAt, std::string::npos);
  const std::set<std::string> helpStatuses = Numbers(help.out.substr(footerAt), std::regex(R"((\d+) [a-z])"));
  EXPECT_EQ(manualStatuses, helpStatuses);
  EXPECT_EQ(helpStatuses, (std::set<std::string>{"0", "1", "130", "143", "2"}));
}

}  // namespace
