#include "save/input_sample.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "model/data_type.h"
#include "model/line_rules.h"
#include "model/monitor_line.h"
#include "model/time_texts.h"
#include "platform/file_read.h"

namespace {

// The lines of a block; cutStart drops the first (it may begin mid-line), cutEnd the last
// unless it ends the file.
void AddLines(std::string_view block, bool cutStart, bool cutEnd, InputSample& sample) {
  // A valid line holds 39 numbers, 41 separators and its line end: room for as many as the
  // block can hold is made once, instead of moving the kept lines each time the list grows.
  constexpr std::size_t kShortestValidLine = 39 + 41 + 1;
  sample.lines.reserve(sample.lines.size() + block.size() / kShortestValidLine + 1);
  DateMemo memo;
  MonitorReading reading;
  std::size_t begin = 0;
  bool firstLine = true;
  while (begin < block.size()) {
    std::size_t end = block.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) {
      if (cutEnd) break;
      end = block.size();
    }
    const std::string_view line = block.substr(begin, end - begin);
    begin = end + 1;
    if (std::exchange(firstLine, false) && cutStart) continue;
    if (line.empty()) continue;
    ParseMonitorLine(line, 0, memo, reading);
    if (!IsSaveLineValid(reading) || !IsShowableSeconds(reading.Seconds)) continue;
    InputSample::Line kept;
    kept.seconds = reading.Seconds;
    kept.type = TypeKeyOfLine(reading.Fields[kTypeColumn]);
    kept.tube = static_cast<int>(std::clamp<std::int64_t>(reading.Values[kTubeColumn], 0, 99));
    kept.values = reading.Values;
    sample.lines.push_back(kept);
  }
}

// Seconds between readings in the lines of one block, from its first to its last reading.
void Spacing(const std::vector<InputSample::Line>& lines, std::size_t from, std::size_t to, double& spacing,
             std::int64_t& readings) {
  readings = 0;
  if (from >= to) return;
  std::int64_t previous = lines[from].seconds - 1;
  for (std::size_t i = from; i < to; ++i) {
    if (lines[i].seconds != previous) ++readings;
    previous = lines[i].seconds;
  }
  if (readings > 1) spacing = static_cast<double>(lines[to - 1].seconds - lines[from].seconds) / (readings - 1);
}

}  // namespace

InputSample SampleMonitorFile(const std::filesystem::path& file) {
  InputSample sample;
  std::string block;
  std::uint64_t bytes = 0;
  if (!ReadFileRange(file, 0, 2 * InputSample::kSampleBytes, block, bytes) || bytes == 0) return sample;
  sample.whole = bytes <= 2 * InputSample::kSampleBytes;
  if (!sample.whole) block.resize(std::min(block.size(), InputSample::kSampleBytes));
  AddLines(block, false, !sample.whole, sample);
  const std::size_t headLines = sample.lines.size();
  if (!sample.whole &&
      ReadFileRange(file, bytes - InputSample::kSampleBytes, InputSample::kSampleBytes, block, bytes)) {
    AddLines(block, true, false, sample);
  }
  if (sample.Empty()) return sample;
  const auto [earliest, latest] = std::minmax_element(
      sample.lines.begin(), sample.lines.end(),
      [](const InputSample::Line& a, const InputSample::Line& b) { return a.seconds < b.seconds; });
  sample.first = earliest->seconds;
  sample.last = latest->seconds;
  std::int64_t headReadings = 0;
  std::int64_t tailReadings = 0;
  double tailSpacing = 0;
  Spacing(sample.lines, 0, headLines, sample.spacing, headReadings);
  Spacing(sample.lines, headLines, sample.lines.size(), tailSpacing, tailReadings);
  if (sample.spacing == 0) sample.spacing = tailSpacing;
  return sample;
}
