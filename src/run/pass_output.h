#pragma once

#include <string>
#include <string_view>

#include "run/pass_progress.h"
#include "run/pending_texts.h"

// What a pass reports through while it runs: the pending texts that the window's tick
// publishes (or the batch program prints), the progress that a display polls, and the line
// end of its log lines ("\r" in the window, "\n" in the batch program). The texts and the
// progress must outlive the output.
struct PassOutput {
  PendingTexts& pending;
  PassProgress& progress;
  std::string lineEnd;

  void WriteLog(std::string_view text) const { pending.WriteLog(text); }
  void WriteScanStatus(std::string_view text, bool alarm) const { pending.WriteScanStatus(text, alarm); }
  void WriteSaveStatus(std::string_view text, bool alarm) const { pending.WriteSaveStatus(text, alarm); }
};
