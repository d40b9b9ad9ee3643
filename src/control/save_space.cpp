/*
 * Decides whether a save has room before it writes. It samples the input file of each monitor the
 * save takes, estimates the bytes the save writes from those samples, then asks the query about
 * the run folder's file system. The two text helpers turn the verdict into the log line and the
 * batch program's message.
 */
#include "control/save_space.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/path_text.h"
#include "model/monitor_file.h"
#include "platform/entry.h"
#include "run/monitor_pool.h"
#include "run/monitor_range.h"
#include "save/output_estimate.h"
#include "save/output_modes.h"
#include "save/save_context.h"
#include "save/save_plan.h"

namespace fs = std::filesystem;

SaveSpace CheckSaveSpace(const SavePlan& plan, const FreeSpaceQuery& freeBytes) {
  SaveSpace space;
  // The verdict then stays at 0 bytes needed with no free figure, which Enough() counts as room.
  if (plan.bins.binLength < 1) return space;  // the pass refuses such a bin length itself
  const SaveContext& context = plan.context;

  const fs::path& input = plan.inputFolder;
  std::vector<MonitorInput> inputs;
  const auto take = [&](int monitor) {
    // A monitor without an input file adds nothing to the estimate.
    if (const std::optional<fs::path> file = FindMonitorFile(input, monitor)) {
      inputs.push_back({.monitor = monitor, .sample = SampleMonitorFile(*file)});
    }
  };
  // The monitors the save takes, so that the estimate counts the files it writes.
  for (const int monitor :
       PassMonitors(plan.monitors.min, plan.monitors.max, ModeRow(context.mode).takesLightController)) {
    take(monitor);
  }
  const EstimateSettings settings{.startTime = plan.bins.startTime,
                                  .updateInt = plan.bins.binLength,
                                  .extraSum = plan.extraSum,
                                  .typeInColumn8 = plan.writer.typeInColumn8,
                                  .workers = PassWorkerCount(plan.workerCount, inputs.size())};
  space.needed = EstimateOutputBytes(context, settings, inputs);

  // A missing run folder is created only after this check, so its parent is the nearest folder
  // whose file system can be asked.
  const bool exists = LookAt(plan.runFolder, true).kind != EntryKind::kMissing;
  FreeSpace free = freeBytes(exists ? plan.runFolder : plan.runFolder.parent_path());
  space.available = free.bytes;
  space.unknownWhy = std::move(free.failure);
  return space;
}

std::string UncheckedSpaceText(const SaveSpace& space) {
  if (space.available) return {};
  // An OK status with no figure means the query gave no reason, so a fixed reason is printed.
  const std::string why = space.unknownWhy.IsOk() ? "the file system does not tell" : space.unknownWhy.ToString();
  return "Free space not checked: " + why;
}

std::string DescribeSpaceShortfall(const SaveSpace& space, const fs::path& folder) {
  // With no free figure, the message reads 0 bytes free.
  return std::string(kNotEnoughSpaceText) + ": the save needs about " + std::to_string(space.needed) + " bytes, " +
         std::to_string(space.available.value_or(0)) + " bytes are free in " + PathText(folder);
}
