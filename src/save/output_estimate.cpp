#include "save/output_estimate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "model/time_texts.h"
#include "save/output_modes.h"

namespace {

using Lines = std::vector<const InputSample::Line*>;

constexpr double kMargin = 1.1;
constexpr int kNumberFields = 7;  // columns 1, 4 to 7, 9 and 10 of an output line
constexpr int kNumberColumns[kNumberFields] = {0, 3, 4, 5, 6, 8, 9};
constexpr double kTabsAndLineEnd = 41 + 2;
constexpr double kTimeText = 8;

double Digits(double value) {
  const double magnitude = std::fabs(std::round(value));
  double digits = 1;
  for (double limit = 10; magnitude >= limit && digits < 20; limit *= 10) ++digits;
  return digits + (std::round(value) < 0 ? 1 : 0);
}

double Bins(const SaveContext& context) { return static_cast<double>(std::max<std::int64_t>(context.binCount, 1)); }

// Which bins of the range get readings of a sample, and how many readings each sums.
struct Coverage {
  double dataBins = 0;
  double readingsPerBin = 1;
};

Coverage CoverageOf(const InputSample& sample, const SaveContext& context, const EstimateSettings& settings) {
  Coverage coverage;
  if (sample.Empty()) return coverage;
  const double bin = static_cast<double>(settings.updateInt);
  const double start = static_cast<double>(settings.startTime);
  const double lastEnd = start + (Bins(context) - 1) * bin;
  const double from = std::max(static_cast<double>(sample.first), start - bin + 1);
  const double to = std::min(static_cast<double>(sample.last), lastEnd);
  if (to < from) return coverage;
  const double touched = std::floor((to - start + bin - 1) / bin) - std::floor((from - start + bin - 1) / bin) + 1;
  const double readings = sample.spacing > 0 ? (to - from) / sample.spacing + 1 : 1;
  coverage.dataBins = std::clamp(std::min(touched, readings), 1.0, Bins(context));
  coverage.readingsPerBin = std::max(1.0, readings / coverage.dataBins);
  return coverage;
}

Lines Select(const InputSample& sample, const std::function<bool(const InputSample::Line&)>& take) {
  Lines lines;
  for (const InputSample::Line& line : sample.lines) {
    if (take(line)) lines.push_back(&line);
  }
  return lines;
}

double MeanDigits(const Lines& lines, int column) {
  double digits = 0;
  for (const InputSample::Line* line : lines) digits += Digits(static_cast<double>(line->values[column]));
  return digits / static_cast<double>(lines.size());
}

double Mean(const Lines& lines, int column) {
  double sum = 0;
  for (const InputSample::Line* line : lines) sum += static_cast<double>(line->values[column]);
  return sum / static_cast<double>(lines.size());
}

// The digits of a channel's bin value: a sum of several readings grows with their count.
double ChannelDigits(const Lines& lines, int column, double readingsPerBin, bool summed) {
  if (summed && readingsPerBin > 1) return Digits(Mean(lines, column) * readingsPerBin);
  return MeanDigits(lines, column);
}

bool Summed(const EstimateSettings& settings, int monitor) {
  return settings.extraSum && monitor != kLightControllerMonitor;
}

double DateText(const EstimateSettings& settings) {
  return static_cast<double>(SplitSeconds2String(settings.startTime).date.size());
}

// The bytes of one monitor or tube file row over all bins: lines of the rows' readings
// where the sample's readings fall, lines of zeros elsewhere.
double RowBytes(const Lines& lines, const Coverage& coverage, const SaveContext& context,
                const EstimateSettings& settings, double column8, bool summed) {
  const double fixed = kTabsAndLineEnd + DateText(settings) + kTimeText + column8;
  const double empty = fixed + kNumberFields + kChannelCount;
  if (lines.empty() || coverage.dataBins == 0) return Bins(context) * empty;
  double data = fixed;
  for (const int column : kNumberColumns) {
    data += column == kExtraColumn && coverage.readingsPerBin >= 2 ? Digits(coverage.readingsPerBin - 1)
                                                                   : MeanDigits(lines, column);
  }
  for (int channel = 0; channel < kChannelCount; ++channel) {
    data += ChannelDigits(lines, kFirstChannelColumn + channel, coverage.readingsPerBin, summed);
  }
  return coverage.dataBins * data + (Bins(context) - coverage.dataBins) * empty;
}

double Column8(const SaveContext& context, const EstimateSettings& settings, std::size_t row) {
  return settings.typeInColumn8 && row < context.types.size() ? static_cast<double>(context.types[row].size()) : 1;
}

}  // namespace

std::uint64_t EstimateOutputBytes(const SaveContext& context, const EstimateSettings& settings,
                                  const std::vector<MonitorInput>& inputs) {
  const double bytes = ModeRow(context.mode).estimateBytes(context, settings, inputs) * kMargin;
  constexpr auto kMost = std::numeric_limits<std::uint64_t>::max();
  if (!(bytes < static_cast<double>(kMost))) return kMost;
  return static_cast<std::uint64_t>(std::ceil(bytes));
}

double EstimateMonitorFileBytes(const SaveContext& context, const EstimateSettings& settings,
                                const std::vector<MonitorInput>& inputs) {
  double bytes = 0;
  for (const MonitorInput& input : inputs) {
    const Coverage coverage = CoverageOf(input.sample, context, settings);
    for (std::size_t row = 0; row < context.keys.size(); ++row) {
      const TypeKey key = context.keys[row];
      const Lines lines = Select(input.sample, [key](const InputSample::Line& line) { return line.type == key; });
      bytes += RowBytes(lines, coverage, context, settings, Column8(context, settings, row),
                        Summed(settings, input.monitor));
    }
  }
  return bytes;
}

double EstimateTubeFileBytes(const SaveContext& context, const EstimateSettings& settings,
                             const std::vector<MonitorInput>& inputs) {
  const TypeKey key = context.keys.empty() ? 0 : context.keys.front();
  double bytes = 0;
  double unseenMost = 0;  // the room of files without lines that one monitor takes a while
  for (const MonitorInput& input : inputs) {
    const Coverage coverage = CoverageOf(input.sample, context, settings);
    double unseen = 0;
    for (int tube = 1; tube <= kTubeCount; ++tube) {
      const Lines lines = Select(
          input.sample, [key, tube](const InputSample::Line& line) { return line.type == key && line.tube == tube; });
      const double file = RowBytes(lines, coverage, context, settings, Column8(context, settings, 0), true);
      (lines.empty() ? unseen : bytes) += file;
    }
    unseenMost = std::max(unseenMost, unseen);
  }
  const double inFlight = static_cast<double>(std::min(std::max<std::size_t>(settings.workers, 1), inputs.size()));
  return bytes + inFlight * unseenMost;
}

double EstimateChannelFileBytes(const SaveContext& context, const EstimateSettings& settings,
                                const std::vector<MonitorInput>& inputs) {
  const TypeKey key = context.keys.empty() ? 0 : context.keys.front();
  const bool minuteBins = settings.updateInt >= 60;
  // Name and date, bin count, bin length and first bin end, each on a line of its own.
  const double header = 24 + 3 + 11 + 2 + Digits(Bins(context)) + 2 + 4 + 2 + (minuteBins ? 4 : 6) + 2;
  const double lightLine = (minuteBins ? 13 : 15) + 2 + kLightChannels + 2;
  const double emptyLine = 1 + 2;
  double bytes = 0;
  for (const MonitorInput& input : inputs) {
    if (input.monitor == kLightControllerMonitor) {
      bytes += header + Bins(context) * lightLine;
      continue;
    }
    const Coverage coverage = CoverageOf(input.sample, context, settings);
    const Lines lines = Select(input.sample,
                               [key](const InputSample::Line& line) { return line.type == key && line.tube == 0; });
    for (int channel = 0; channel < kChannelCount; ++channel) {
      double file = header + Bins(context) * emptyLine;
      if (!lines.empty() && coverage.dataBins > 0) {
        const double digits = ChannelDigits(lines, kFirstChannelColumn + channel, coverage.readingsPerBin,
                                            Summed(settings, input.monitor));
        file += coverage.dataBins * (digits - 1);
      }
      bytes += file;
    }
  }
  return bytes;
}
