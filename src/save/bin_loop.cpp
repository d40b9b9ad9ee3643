#include "save/bin_loop.h"

#include <algorithm>

#include "model/checked_math.h"
#include "model/monitor_file.h"
#include "run/monitor_report.h"
#include "save/output_modes.h"
#include "save/reading_assembler.h"

namespace {

class BinLoop {
 public:
  BinLoop(ChosenLines& lines, const SaveContext& context, const BinLoopSettings& settings, BinTables& tables,
          BinWriter* writer, const PassSignals& passSignals, MonitorReport& report, SaveTally& tally, ReadingTap* tap)
      : settings_(settings),
        tables_(tables),
        writer_(writer),
        signals_(passSignals),
        report_(report),
        tally_(tally),
        tapped_(tap != nullptr),
        assembler_(lines, context, tables, tally, tap),
        activeRows_(ActiveRowCount(context)) {}

  Status Run();

 private:
  bool Killed() const { return signals_.Cancelled(); }
  Status TakeNextReading();
  void AddReading();
  Status CompleteBin();
  // The readings after the last bin, for the tap alone.
  Status ReadOn();

  const BinLoopSettings& settings_;
  BinTables& tables_;
  BinWriter* writer_;
  const PassSignals& signals_;
  MonitorReport& report_;
  SaveTally& tally_;
  const bool tapped_;
  ReadingAssembler assembler_;
  const int activeRows_;

  std::int64_t binEnd_ = 0;
  std::int64_t binStart_ = 0;
  std::int64_t readingsInBin_ = 0;  // n
  bool pending_ = false;
  bool lastBinDone_ = false;  // the next bin end would lie beyond 64 bits
  NextReading reading_;
};

Status BinLoop::Run() {
  tally_ = SaveTally{};
  for (TableRow& row : tables_.readingStage) row.fill(0);
  for (TableRow& row : tables_.binAccumulator) row.fill(0);
  tables_.tubeSeen.fill(false);
  binEnd_ = settings_.startTime;
  binStart_ = SaturatingSubtract(settings_.startTime, settings_.updateInt);
  while (true) {
    if (!pending_) {
      Status taken = TakeNextReading();
      if (!taken.IsOk()) return taken;
      if (!pending_) return Status::Ok();  // cancelled while reading or discarding
    }
    if (!reading_.endOfData && reading_.seconds <= binEnd_) {
      AddReading();
      pending_ = false;
    } else {
      Status completed = CompleteBin();
      if (!completed.IsOk()) return completed;
    }
    if (Killed()) return Status::Ok();
    if (lastBinDone_ || binEnd_ > settings_.stopTime) return tapped_ ? ReadOn() : Status::Ok();
  }
}

Status BinLoop::ReadOn() {
  // What the lines after the last bin make invalid is the tap's concern, not the bins' tally.
  const std::int64_t ignored = tally_.ignored;
  while (!reading_.endOfData && !reading_.cancelled && !Killed()) {
    assembler_.ClearStagedRows();
    if (Status next = assembler_.Next(reading_); !next.IsOk()) return next;
  }
  tally_.ignored = ignored;
  return Status::Ok();
}

// Assembles the next reading, discarding those at or before the current bin's start
// (their lines still mark TubeSeen). A cancel seen after a discard ends the loop before
// anything else is added or written. A cancel seen by the reader within the file leaves
// the reading unfinished: it is neither added nor taken as the end of the data.
Status BinLoop::TakeNextReading() {
  Status next = assembler_.Next(reading_);
  if (!next.IsOk()) return next;
  while (!reading_.cancelled && !reading_.endOfData && reading_.seconds <= binStart_) {
    assembler_.ClearStagedRows();
    if (Killed()) return Status::Ok();
    next = assembler_.Next(reading_);
    if (!next.IsOk()) return next;
  }
  if (reading_.cancelled) return Status::Ok();
  pending_ = true;
  return Status::Ok();
}

void BinLoop::AddReading() {
  ++tally_.readings;
  if (readingsInBin_ >= 1) ++tally_.extras;
  ++readingsInBin_;
  bool errorReading = false;
  // Rows that received no line of this reading are all zero and change nothing, so only
  // the staged rows are visited; staged rows outside the active ones are never added.
  for (const int row : assembler_.StagedRows()) {
    if (row >= activeRows_) continue;
    const TableRow& stage = tables_.readingStage[row];
    TableRow& bin = tables_.binAccumulator[row];
    for (int c = 0; c < kFirstChannelColumn; ++c) bin[c] = std::max(bin[c], stage[c]);
    if (stage[kStatusColumn] > 1) errorReading = true;
    for (int c = kFirstChannelColumn; c < kColumnCount; ++c) bin[c] = WrappingAdd(bin[c], stage[c]);
  }
  assembler_.ClearStagedRows();
  if (errorReading) ++tally_.errors;
}

Status BinLoop::CompleteBin() {
  const std::int64_t n = readingsInBin_;
  if (n == 0) {
    ++tally_.skips;
  } else if (n >= 2) {
    // The light controller's bins are averaged even when readings are summed.
    const bool average = !settings_.extraSum || settings_.monitor > kMonitorCount;
    for (int row = 0; row < activeRows_; ++row) {
      TableRow& bin = tables_.binAccumulator[row];
      bin[kExtraColumn] = n - 1;
      if (!average) continue;
      for (int c = kFirstChannelColumn; c < kColumnCount; ++c) bin[c] = RoundedQuotient(bin[c], n);
    }
  }
  if (writer_ != nullptr) {
    Status written = writer_->WriteBin(binEnd_, tables_.binAccumulator);
    if (!written.IsOk()) return written;
  }
  ++tally_.bins;
  report_.SetCount(tally_.bins);
  signals_.AfterSaveBin(settings_.monitor, tally_.bins);
  if (n > 0) {
    for (int row = 0; row < activeRows_; ++row) ClearRow(tables_.binAccumulator[row]);
  }
  readingsInBin_ = 0;
  binStart_ = binEnd_;
  lastBinDone_ = AddOverflows(binEnd_, settings_.updateInt, binEnd_);
  return Status::Ok();
}

}  // namespace

int ActiveRowCount(const SaveContext& context) {
  const int rows = ModeRow(context.mode).activeRows;
  return rows > 0 ? rows : static_cast<int>(context.keys.size());
}

std::int64_t RoundedQuotient(std::int64_t value, std::int64_t count) {
  std::int64_t quotient = value / count;
  const std::int64_t remainder = value % count;
  const std::int64_t magnitude = remainder < 0 ? -remainder : remainder;
  if (magnitude >= count - magnitude) {  // 2 x |remainder| >= count, without overflow
    quotient += value < 0 ? -1 : 1;
  }
  return quotient;
}

Status BinMonitorFile(ChosenLines& lines, const SaveContext& context, const BinLoopSettings& settings,
                      BinTables& tables, BinWriter* writer, const PassSignals& passSignals, MonitorReport& report,
                      SaveTally& tally, ReadingTap* tap) {
  BinLoop loop(lines, context, settings, tables, writer, passSignals, report, tally, tap);
  return loop.Run();
}
