/*
 * Measures the longest name a save will create, using the same base-name builder and mode table as
 * the save. It compares that length with the folder's one-name limit before anything is written.
 * It also returns a type tag that cannot stand in a file name.
 */
#include "control/output_name_limit.h"

#include <algorithm>

#include "model/monitor_format.h"
#include "platform/name_limit.h"
#include "save/file_name_text.h"
#include "save/output_modes.h"
#include "save/save_context.h"

namespace {

constexpr int kAnyMonitor = 1;  // monitor numbers take three digits in every name

}  // namespace

std::size_t LongestSaveName(std::string_view runName, const SaveContext& context, bool typeInName) {
  const auto base = [&](int monitor) {
    return OutputBaseName(runName, context.typeTag, typeInName, context.mode, monitor).size();
  };
  const std::size_t txt = 4;  // ".txt"
  const OutputModeRow& mode = ModeRow(context.mode);
  // A monitor's one file, or its numbered files ("T32", "C32"); the light controller's file.
  const std::size_t numbered = mode.numberedMark.empty() ? 0 : mode.numberedMark.size() + 2;
  std::size_t longest = base(kAnyMonitor) + numbered + txt;
  // The light controller's file has no numbered suffix but its own monitor number, so its base is
  // measured apart.
  if (mode.takesLightController) longest = std::max(longest, base(kLightControllerMonitor) + txt);
  // The run folder's own name also lands in the checked folder, so it counts as one of the names.
  return std::max(longest, runName.size());
}

bool SaveNamesFit(const std::filesystem::path& folder, std::string_view runName, const SaveContext& context,
                  bool typeInName) {
  const std::size_t longest = LongestSaveName(runName, context, typeInName);
  return longest <= NameMax(folder);
}

std::optional<std::string> UnfitNameTypeTag(const SaveContext& context, bool typeInName) {
  if (!typeInName) return std::nullopt;
  // The tag's bytes matter only when the tag goes into the names.
  if (FitsInFileName(context.typeTag)) return std::nullopt;
  return context.typeTag;
}
