/*
 * Derives what a save keeps for its whole pass from the chosen type list: mode, file-name tag and
 * one key per type. It also builds each monitor's output name prefix from that tag.
 * NormaliseOutputTypes runs first, and its typeTag then feeds OutputBaseName for every monitor.
 */
#include "save/save_context.h"

#include <algorithm>

#include "model/ascii_case.h"
#include "model/checked_math.h"
#include "model/monitor_format.h"
#include "save/output_modes.h"

namespace {

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

constexpr std::size_t kMaxMonitorTypes = 100;

}  // namespace

SaveContext NormaliseOutputTypes(std::vector<std::string>& outputTypes, bool channelFiles) {
  SaveContext context;
  if (outputTypes.empty()) {
    outputTypes.emplace_back("Ct");
  }
  if (channelFiles) {
    context.mode = OutputMode::Channel;
    // Channel and Tube passes keep only the first entry, so types and keys each hold one item.
    outputTypes.resize(1);
    context.typeTag = Trimmed(outputTypes.front());
  } else if (NamesTubes(outputTypes.front())) {
    context.mode = OutputMode::Tube;
    outputTypes.resize(1);
    outputTypes.front() = WithoutTubeWord(outputTypes.front());
    context.typeTag = outputTypes.front();
  } else {
    context.mode = OutputMode::Monitor;
    context.typeTag = Trimmed(outputTypes.front());
    // For example, ["Ct","Pn"] gives "CtPn" and ["Ct","Rh","Pn"] gives "Ct_Pn".
    if (outputTypes.size() == 2) {
      context.typeTag += Trimmed(outputTypes.back());
    } else if (outputTypes.size() > 2) {
      context.typeTag += "_" + Trimmed(outputTypes.back());
    }
    if (outputTypes.size() > kMaxMonitorTypes) {
      outputTypes.resize(kMaxMonitorTypes);
    }
  }
  for (std::string& type : outputTypes) {
    type = Trimmed(type);
    context.keys.push_back(TypeKeyOfText(type));
  }
  context.types = outputTypes;
  return context;
}

std::string OutputBaseName(std::string_view runName, std::string_view typeTag, bool tagInName, OutputMode mode,
                           int monitor) {
  std::string name(runName);
  if (tagInName) {
    name.append(typeTag);
  }
  // The light controller takes the mode's light name in place of "M" and a number.
  if (monitor == kLightControllerMonitor) {
    name.append(ModeRow(mode).lightName);
    return name;
  }
  name.push_back('M');
  // The hundreds, tens and units digits: monitor 42 becomes "M042".
  name.push_back(static_cast<char>('0' + monitor / 100 % 10));
  name.push_back(static_cast<char>('0' + monitor / 10 % 10));
  name.push_back(static_cast<char>('0' + monitor % 10));
  return name;
}
