#include "save/save_context.h"

#include <algorithm>

#include "model/ascii_case.h"
#include "model/checked_math.h"
#include "model/monitor_format.h"
#include "save/output_modes.h"

namespace {

// Offset of the first "tube" in any letter case, or npos.
std::size_t FindTube(std::string_view text) { return AsciiFindIgnoringCase(text, "tube"); }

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
    outputTypes.resize(1);
    context.typeTag = Trimmed(outputTypes.front());
  } else if (const std::size_t tube = FindTube(outputTypes.front()); tube != std::string::npos) {
    context.mode = OutputMode::Tube;
    outputTypes.resize(1);
    outputTypes.front().erase(tube, 4);
    context.typeTag = Trimmed(outputTypes.front());
  } else {
    context.mode = OutputMode::Monitor;
    context.typeTag = Trimmed(outputTypes.front());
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

std::int64_t SaveBinCount(std::int64_t startTime, std::int64_t stopTime, std::int64_t binLength) {
  // The difference is taken in double precision too, where it cannot overflow; it is exact
  // for every count a bin range can hold.
  const double span = static_cast<double>(stopTime) - static_cast<double>(startTime);
  return std::max<std::int64_t>(1, SaturatingWholePart(span / static_cast<double>(binLength) + 1.0));
}

std::string OutputBaseName(std::string_view runName, std::string_view typeTag, bool tagInName, OutputMode mode,
                           int monitor) {
  std::string name(runName);
  if (tagInName) {
    name.append(typeTag);
  }
  if (monitor == kLightControllerMonitor) {
    name.append(ModeRow(mode).lightName);
    return name;
  }
  name.push_back('M');
  name.push_back(static_cast<char>('0' + monitor / 100 % 10));
  name.push_back(static_cast<char>('0' + monitor / 10 % 10));
  name.push_back(static_cast<char>('0' + monitor % 10));
  return name;
}
