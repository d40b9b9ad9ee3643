#pragma once

#include <filesystem>
#include <ostream>

#include "base/status.h"
#include "run/pass_end.h"
#include "run/pending_texts.h"

// Takes every pending text of a pass that has run on this thread, writes the collected log
// text to out exactly as the window's log would hold it (the pass's line end is the batch
// program's "\n"), and returns the rest of what was pending.
PendingSnapshot PrintPendingLog(PendingTexts& pending, std::ostream& out);

// The exit status of a pass that ended so: complete 0, failed 1, cancelled the status of
// the signal that cancelled it (cancelledStatus: 130 for Ctrl-C, 143 for SIGTERM).
int ExitStatusOf(const PassEnd& end, int cancelledStatus);

// Says on err which file a failed pass could not handle and why, one line after the
// program's name; nothing for a status that is fine.
void PrintFailure(const Status& status, std::ostream& err);

// Names on err, one line each, every ".csv" file of the folder that no pass reads because
// the ".txt" file of the same monitor is read instead; the log itself does not mention them.
void PrintIgnoredTwins(const std::filesystem::path& folder, std::ostream& err);
