// zfs-bench-analysis: processor time of one channel's analysis figures over a span of
// one-minute readings (10 days by default): the chi-square periodogram over the default 161
// periods, the Lomb–Scargle periodogram as the analysis layer evaluates it (block moments)
// and in its direct form (a cosine and a sine per sample and period), and the sleep
// architecture. The periodograms are timed twice: from the span, which builds the range's
// tables (thresholds, moment tables) for the one channel, and fed minute by minute with the
// tables built once and the chi-square folder's columns kept from channel to channel, as a
// report over many channels runs them. Each is the best of --runs runs, per channel and
// multiplied out to a 32-channel monitor and to 32 such monitors. The load average is printed beside, since other work
// on a shared machine skews the times.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numbers>
#include <vector>

#include "analysis/chi_square_folder.h"
#include "analysis/chi_square_periodogram.h"
#include "analysis/lomb_scargle.h"
#include "analysis/lomb_scargle_sums.h"
#include "analysis/sleep_architecture.h"
#include "support/random.h"

namespace {

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A channel like a recorded one: active in the dark half of a 24.2-hour cycle, still runs
// of random length, and one minute in a hundred without readings.
struct Channel {
  std::vector<std::int64_t> counts;
  std::vector<std::uint8_t> hasReading;
  std::vector<std::uint8_t> lit;
};

Channel MakeChannel(std::size_t minutes) {
  zfstest::Random random(7);
  Channel channel{.counts = std::vector<std::int64_t>(minutes),
                  .hasReading = std::vector<std::uint8_t>(minutes, 1),
                  .lit = std::vector<std::uint8_t>(minutes)};
  for (std::size_t minute = 0; minute < minutes; ++minute) {
    const bool active = minute % 1452 >= 726;
    channel.counts[minute] = random.Below(active ? 3 : 10) == 0 ? random.Below<std::int64_t>(30) : 0;
    channel.hasReading[minute] = random.Below(100) != 0;
    channel.lit[minute] = minute % 1440 < 720;
  }
  return channel;
}

// The direct form of the power sums: the same figures as the analysis layer's, each sample's
// cosine and sine taken anew.
double DirectLombScargle(const Channel& channel, const PeriodRange& range) {
  double sink = 0;
  for (const std::int64_t period : TestedPeriods(range)) {
    const double omega = 2 * std::numbers::pi / static_cast<double>(period);
    double sums[6] = {};
    for (std::size_t minute = 0; minute < channel.counts.size(); ++minute) {
      if (channel.hasReading[minute] == 0) continue;
      const double c = std::cos(omega * static_cast<double>(minute));
      const double s = std::sin(omega * static_cast<double>(minute));
      const auto y = static_cast<double>(channel.counts[minute]);
      sums[0] += c;
      sums[1] += s;
      sums[2] += c * c;
      sums[3] += c * s;
      sums[4] += y * c;
      sums[5] += y * s;
    }
    sink += sums[0] + sums[1] + sums[2] + sums[3] + sums[4] + sums[5];
  }
  return sink;
}

template <typename Work>
double BestSeconds(int runs, Work work) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) {
    const double start = ThreadSeconds();
    work();
    best = std::min(best, ThreadSeconds() - start);
  }
  return best;
}

void PrintLoad(const char* when) {
  double load[3];
  if (getloadavg(load, 3) == 3) std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Processor time of one channel's analysis figures");
  int days = 10;
  int runs = 5;
  app.add_option("--days", days, "Days of one-minute readings in the channel")->check(CLI::Range(3, 400));
  app.add_option("--runs", runs, "Runs of each measurement; the best is shown")->check(CLI::Range(1, 100));
  CLI11_PARSE(app, argc, argv);

  const Channel channel = MakeChannel(static_cast<std::size_t>(days) * 1440);
  const MinuteSeries series{.counts = channel.counts, .hasReading = channel.hasReading};
  const PeriodRange range;
  PrintLoad("before");
  std::printf("%d days, %zu minutes, %zu periods; best of %d runs, thread processor time\n", days,
              channel.counts.size(), TestedPeriods(range).size(), runs);
  std::printf("%-34s %12s %14s %18s\n", "figure", "ms/channel", "s/32 channels", "s/32x32 channels");
  const auto print = [](const char* name, double seconds) {
    std::printf("%-34s %12.3f %14.3f %18.2f\n", name, seconds * 1e3, seconds * 32, seconds * 32 * 32);
  };
  volatile double sink = 0;
  print("chi-square periodogram", BestSeconds(runs, [&] { sink = ChiSquarePeriodogramOf(series).points.size(); }));
  const ChiSquareBand chiSquareBand(range);
  ChiSquareFolder folder(chiSquareBand, series.Minutes());
  print("chi-square, fed, shared band", BestSeconds(runs, [&] {
          folder.Restart(series.Minutes());
          for (std::size_t minute = 0; minute < series.Minutes(); ++minute) {
            folder.Add(series.counts[minute], series.Has(minute));
          }
          sink = folder.Finish().points.size();
        }));
  print("Lomb-Scargle, block moments", BestSeconds(runs, [&] { sink = LombScarglePeriodogramOf(series).falseAlarm; }));
  const LombScargleBand lombScargleBand(range);
  print("Lomb-Scargle, fed, shared band", BestSeconds(runs, [&] {
          LombScargleSums sums(lombScargleBand);
          for (std::size_t minute = 0; minute < series.Minutes(); ++minute) {
            sums.Add(series.counts[minute], series.Has(minute));
          }
          sink = sums.Finish().falseAlarm;
        }));
  print("Lomb-Scargle, direct cos and sin", BestSeconds(runs, [&] { sink = DirectLombScargle(channel, range); }));
  print("sleep architecture", BestSeconds(runs, [&] {
          sink = SleepArchitectureOf(series, {.lit = channel.lit}).all.boutsPerDay.value_or(0);
        }));
  PrintLoad("after");
  return 0;
}
