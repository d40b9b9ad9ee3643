// The batch program's progress line: its text, and that it shows on a terminal and never
// in a pipe.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cli/progress_text.h"
#include "model/monitor_file.h"

namespace {

// Each row gives the figures at one moment of a pass and the width to cut the text to; width 0
// leaves the text whole. In the second row, 120000 readings over 3.0 s show as 40000 readings/s.
// At 0.1 s the rate is left out, and the light controller's monitor shows as MonitorLC.
TEST(ProgressText, ShowsTheMonitorInHandTheCountAndTheRate) {
  struct Row {
    const char* name;
    ProgressFigures figures;
    std::size_t width;
    std::string expected;
  };
  const Row rows[] = {
      {.name = "before the first monitor, too soon for a rate",
       .figures = {.pass = "Scan", .unit = "readings", .rangeMin = 1, .rangeMax = 32},
       .width = 0,
       .expected = "Scan: 0 readings"},
      {.name = "a monitor of the range with its rate",
       .figures = {.pass = "Scan",
                   .unit = "readings",
                   .rangeMin = 1,
                   .rangeMax = 32,
                   .monitor = 7,
                   .done = 120000,
                   .elapsedSeconds = 3.0},
       .width = 0,
       .expected = "Scan Monitor7 of 1-32: 120000 readings, 40000 readings/s"},
      {.name = "the light controller after the range",
       .figures = {.pass = "Save",
                   .unit = "bins",
                   .rangeMin = 3,
                   .rangeMax = 4,
                   .monitor = kLightControllerMonitor,
                   .done = 5,
                   .elapsedSeconds = 2.0},
       .width = 0,
       .expected = "Save MonitorLC of 3-4: 5 bins, 2 bins/s"},
      {.name = "a rate left out while too little time has passed",
       .figures = {.pass = "Preview",
                   .unit = "bins",
                   .rangeMin = 1,
                   .rangeMax = 1,
                   .monitor = 1,
                   .done = 10,
                   .elapsedSeconds = 0.1},
       .width = 0,
       .expected = "Preview Monitor1 of 1-1: 10 bins"},
      {.name = "cut to a narrow terminal",
       .figures = {.pass = "Scan",
                   .unit = "readings",
                   .rangeMin = 1,
                   .rangeMax = 120,
                   .monitor = 99,
                   .done = 1,
                   .elapsedSeconds = 1.0},
       .width = 20,
       .expected = "Scan Monitor99 of 1-"},
  };
  // In the last row, "Scan Monitor99 of 1-120: 1 readings..." is cut to its first 20 characters.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ProgressText(row.figures, row.width), row.expected);
  }
}

// What one child run left behind, gathered by RunOnTerminal.
struct TerminalRun {
  // Stays -1 unless the child exited normally, including when the pipe or fork failed.
  int exitCode = -1;
  std::string terminal;  // what the pseudo-terminal showed
  std::string pipe;      // standard error, when it went to a pipe
};

// Reads until end of file or an error and returns all text read so far. A read cut short by a
// signal is retried.
std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;  // a pseudo-terminal reports EIO once the child has closed it
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// Runs zupfilescan-cli with a pseudo-terminal as its standard input, output and error; with
// errorToPipe its standard error goes to a pipe instead.
TerminalRun RunOnTerminal(std::vector<std::string> args, bool errorToPipe) {
  // The program's path goes first in argv. The args are taken by value, so the pointers from
  // data() stay valid until execv, and argv ends with the required null.
  args.insert(args.begin(), ZFS_CLI_PATH);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Made before the fork so the child inherits both ends.
  int errorPipe[2];
  // Without a pipe nothing is run; the default TerminalRun reports exit code -1.
  if (pipe(errorPipe) != 0) return {};
  int terminal = -1;
  // A 24 by 100 window gives the program a terminal width to fit its line to.
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 100;
  // The child gets the pseudo-terminal as its standard input, output and error; the parent gets
  // the other side in terminal.
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
  if (pid == 0) {
    // In the child, standard error is replaced by the pipe's write end before both original pipe
    // descriptors are closed.
    if (errorToPipe) dup2(errorPipe[1], STDERR_FILENO);
    close(errorPipe[0]);
    close(errorPipe[1]);
    execv(argv[0], argv.data());
    // Reached only if execv failed; 127 is the shell's status for a program that could not run.
    _exit(127);
  }
  // The parent drops its write end so reading the pipe sees end of file once the child's copy
  // closes.
  close(errorPipe[1]);
  TerminalRun run;
  if (pid > 0) {
    // The terminal is drained first, then the pipe, then the child is reaped.
    run.terminal = ReadToEnd(terminal);
    run.pipe = ReadToEnd(errorPipe[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    close(terminal);
  }
  close(errorPipe[0]);
  return run;
}

std::string Fixture(const std::string& name) { return std::string(ZFS_TEST_DATA_DIR) + "/" + name; }

// Each row lists the progress lines its command must draw in order, each starting with a carriage
// return.
TEST(ProgressLine, ShowsOnATerminalAndIsErasedAtTheEnd) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> lines;  // each drawn at the start of its pass
  };
  const Row rows[] = {
      {.name = "scan", .args = {"scan", Fixture("scan-example")}, .lines = {"\rScan: 0 readings"}},
      {.name = "preview after its scan",
       .args = {"save", Fixture("scan-example"), "--preview"},
       .lines = {"\rScan: 0 readings", "\rPreview: 0 bins"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TerminalRun run = RunOnTerminal(row.args, false);
    EXPECT_EQ(run.exitCode, 0);
    // Each search starts where the previous line was blanked, so the lines must appear in the
    // listed order.
    std::size_t after = 0;
    for (const std::string& line : row.lines) {
      const std::size_t drawn = run.terminal.find(line, after);
      ASSERT_NE(drawn, std::string::npos) << run.terminal;
      // Blanked over and the cursor back at the start, before anything else is printed.
      const std::size_t blanked = run.terminal.find("\r" + std::string(line.size() - 1, ' ') + "\r", drawn);
      ASSERT_NE(blanked, std::string::npos) << run.terminal;
      after = blanked;
    }
    // The log is still printed in full.
    EXPECT_NE(run.terminal.find("complete\r\n"), std::string::npos) << run.terminal;
  }
}

// With standard error on a pipe, the pipe gets only the scan's report lines. The terminal shows no
// reading count but still the "Scan complete" line from standard output.
TEST(ProgressLine, NeverShowsWhenStandardErrorIsAPipe) {
  const TerminalRun run = RunOnTerminal({"scan", Fixture("scan-example")}, true);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.pipe,
            "Bin length: 60 s\nFirst bin: 12 Mar 15 00:01:00\nLast bin: 12 Mar 15 00:10:00\nData types: Ct\n");
  EXPECT_EQ(run.terminal.find(" readings"), std::string::npos) << run.terminal;
  EXPECT_NE(run.terminal.find("Scan complete\r\n"), std::string::npos) << run.terminal;
}

}  // namespace
