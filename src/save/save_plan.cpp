/*
 * Turns a save's choices into its plan. The output types are normalised once, and the bin count
 * and the writer's settings are derived from that one result, so the files match the plan's mode.
 */
#include "save/save_plan.h"

SavePlan MakeSavePlan(const SaveChoices& choices) {
  SavePlan plan;
  plan.preview = choices.preview;
  plan.inputFolder = choices.inputFolder;
  plan.monitors = choices.monitors;
  plan.bins = choices.bins;
  plan.extraSum = choices.extraSum;
  plan.typeInFileName = choices.typeInFileName;
  plan.workerCount = choices.workerCount;
  std::vector<std::string> types = choices.outputTypes;
  plan.context = NormaliseOutputTypes(types, choices.channelFiles);
  // A bin length below 1 is refused by the pass; it counts no bins here.
  plan.context.binCount = choices.bins.binLength >= 1 ? choices.bins.Count() : 1;
  // The writer takes its types and bin count from the context, never from the raw choices.
  plan.writer = WriterSettings{.types = plan.context.types,
                               .startTime = choices.bins.startTime,
                               .binCount = plan.context.binCount,
                               .updateInt = choices.bins.binLength,
                               .typeInColumn8 = choices.typeInColumn8};
  return plan;
}
