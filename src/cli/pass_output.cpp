/*
 * Turns a finished pass into command-line output. It writes the pending log to the output stream
 * and maps the pass end to an exit status. It also puts failure lines and ignored .csv twins on
 * the error stream.
 */
#include "cli/pass_output.h"

#include <string>

#include "cli/command.h"
#include "model/monitor_file.h"

PendingSnapshot PrintPendingLog(PendingTexts& pending, std::ostream& out) {
  PendingSnapshot taken = pending.Take();
  out << taken.WriteLogString;
  out.flush();
  return taken;
}

int ExitStatusOf(const PassEnd& end, int cancelledStatus) {
  switch (end.result) {
    case PassResult::kComplete:
      return kExitComplete;
    case PassResult::kCancelled:
      return cancelledStatus;
    case PassResult::kFailed:
      // A failed pass, and any value outside the enum, falls out of the switch to the shared
      // failure status.
      break;
  }
  return kExitFailed;
}

void PrintFailure(const Status& status, std::ostream& err) {
  if (status.IsOk()) return;
  err << "zupfilescan-cli: " << status.ToString() << "\n";
}

void PrintIgnoredTwins(const std::filesystem::path& folder, std::ostream& err) {
  for (const std::string& twin : IgnoredTwinFiles(folder)) {
    // Drops the last four characters, ".csv", and appends ".txt" to name the file that is read
    // instead; "Monitor7.csv" becomes "Monitor7.txt".
    const std::string read = twin.substr(0, twin.size() - 4) + ".txt";
    err << "zupfilescan-cli: " << twin << " is ignored: " << read << " is read instead\n";
  }
}
