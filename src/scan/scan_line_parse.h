#pragma once

#include <cstdint>
#include <string_view>

#include "model/monitor_line.h"

// What the scan needs of a line when it does not verify: whether the line splits into 42
// fields (tabs first, else commas), its date and time texts and second count (through the
// memo) and its status. Fills LineNumber, Malformed, Fields[0..3], DateText, TimeText,
// Seconds and Status exactly as ParseMonitorLine would; the other members are left as they
// are, so the result may only be judged without verification. Skips reading the numbers of
// the other 38 columns, which is most of the cost of a line.
void ParseScanLineUnverified(std::string_view line, std::int64_t lineNumber, DateMemo& memo, MonitorReading& out);
