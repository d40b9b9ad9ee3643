#include "control/output_name_limit.h"

#include <unistd.h>

#include <algorithm>

#include "model/monitor_format.h"
#include "save/save_context.h"

namespace {

constexpr long kCommonNameMax = 255;
constexpr int kAnyMonitor = 1;  // monitor numbers take three digits in every name

long NameMax(const std::filesystem::path& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? limit : kCommonNameMax;
}

}  // namespace

std::size_t LongestSaveName(std::string_view runName, std::vector<std::string> types, bool channelFiles,
                            bool typeInName) {
  const SaveContext context = NormaliseOutputTypes(types, channelFiles);
  const auto base = [&](int monitor) {
    return OutputBaseName(runName, context.typeTag, typeInName, context.mode, monitor).size();
  };
  const std::size_t txt = 4;  // ".txt"
  std::size_t longest = 0;
  switch (context.mode) {
    case OutputMode::Monitor:
      longest = std::max(base(kAnyMonitor) + txt, base(kLightControllerMonitor) + txt);
      break;
    case OutputMode::Tube:
      longest = base(kAnyMonitor) + 3 + txt;  // "T32"
      break;
    case OutputMode::Channel:
      longest = std::max(base(kAnyMonitor) + 3 + txt, base(kLightControllerMonitor) + txt);  // "C32", "DayLight"
      break;
  }
  return std::max(longest, runName.size());
}

bool SaveNamesFit(const std::filesystem::path& folder, std::string_view runName,
                  const std::vector<std::string>& types, bool channelFiles, bool typeInName) {
  const std::size_t longest = LongestSaveName(runName, types, channelFiles, typeInName);
  return longest <= static_cast<std::size_t>(NameMax(folder));
}
