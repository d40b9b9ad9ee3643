#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "run/bin_range.h"
#include "run/monitor_range.h"
#include "save/output_writer.h"
#include "save/run_folder.h"
#include "save/save_context.h"

// Everything a save (or a preview) works from, made once as it starts and never changed
// while it runs: the save start checks the names and the room of this very plan, and the
// pass writes what it describes.
struct SavePlan {
  bool preview = false;
  std::string runName;                // the prefix of output names; empty in a preview
  std::filesystem::path inputFolder;  // read for the whole pass, whatever is chosen meanwhile
  std::filesystem::path runFolder;    // where the files go and the path the log names
  // The run folder as the save start claimed it: the pass writes through its handle. Not
  // held in a preview (or where a test names the folder only): the pass then opens
  // runFolder itself.
  RunFolder folder;
  MonitorRange monitors;  // the numbered monitors; the light controller by the mode
  BinRange bins;
  bool extraSum = true;          // false: several readings in one bin are averaged
  bool typeInFileName = true;    // the type tag in the file names
  std::int64_t workerCount = 0;  // 0: one worker per hardware thread
  SaveContext context;           // mode, tag, normalised types, keys and bin count
  WriterSettings writer;         // what shapes the text of the files
};

// What the user chose for a save, in the terms of the plan: the bins as second counts.
struct SaveChoices {
  bool preview = false;
  std::filesystem::path inputFolder;
  MonitorRange monitors;
  BinRange bins;
  std::vector<std::string> outputTypes;  // in the order given; empty saves Ct
  bool extraSum = true;
  bool channelFiles = false;
  bool typeInFileName = true;
  bool typeInColumn8 = true;
  std::int64_t workerCount = 0;
};

// The plan of the choices: the output types normalised once (NormaliseOutputTypes), the bin
// count of the range, the writer's settings. No run name or run folder yet: the save start
// gives them.
SavePlan MakeSavePlan(const SaveChoices& choices);
