#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/data_type.h"

// The three kinds of output a save writes.
enum class OutputMode { Monitor, Tube, Channel };

// What a save derives once from its settings and keeps for the whole pass.
struct SaveContext {
  OutputMode mode = OutputMode::Monitor;
  std::string typeTag;             // the type text that file names carry
  std::vector<std::string> types;  // the normalised type list (row i is types[i])
  std::vector<TypeKey> keys;       // one key per entry of types, in list order
  std::int64_t binCount = 1;       // bins completed per monitor without a cancel
  // Readings take only monitor-wide lines (column 7 not above 0); the tube lines of a time
  // stamp belong to its reading but are not read. The report's; a save reads every line.
  bool monitorWideOnly = false;
};

// Normalises the chosen types in place and derives mode, tag and keys:
// an empty list becomes "Ct"; with channelFiles the mode is Channel over the first entry;
// a first entry containing "tube" (any case) makes a Tube pass over that entry with the
// first "tube" removed; else a Monitor pass whose tag is the first entry, plus the last
// one when there are two ("CtPn") or "_" and the last one when there are more ("Ct_Pn"),
// over at most 100 entries. Every entry is then trimmed of blanks.
SaveContext NormaliseOutputTypes(std::vector<std::string>& outputTypes, bool channelFiles);

// The name every output file of monitor m begins with: run name, the tag when asked for,
// then "M" and m in three digits, or for the light controller the mode's light name ("LC",
// "DayLight" in Channel mode).
std::string OutputBaseName(std::string_view runName, std::string_view typeTag, bool tagInName, OutputMode mode,
                           int monitor);
