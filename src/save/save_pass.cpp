#include "save/save_pass.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/display_escape.h"
#include "model/line_reader.h"
#include "model/monitor_file.h"
#include "model/time_texts.h"
#include "run/monitor_pool.h"
#include "run/monitor_report.h"
#include "run/run_state.h"
#include "save/bin_loop.h"
#include "save/decimal_text.h"
#include "save/distinct_names_folder.h"
#include "save/file_name_text.h"
#include "save/output_modes.h"
#include "save/output_sink.h"
#include "save/output_writer.h"
#include "save/save_context.h"
#include "save/tracked_folder.h"

namespace {

// What one monitor leaves for its turn in monitor order.
struct MonitorResult {
  MonitorResult(int monitor, OutputFolder& folder, std::mutex& folderGuard)
      : report(monitor), files(folder, folderGuard) {}

  MonitorReport report;  // status, log line and bin count
  TrackedFolder files;   // its output files, placed at its turn, dropped when it lies past the end
  SaveStatus status = SaveStatus::Ok();
  std::string summary;  // the R/E/S/X/I text that ends its log line once its files are placed
  bool opened = false;  // its input file was opened
};

// The tools of one worker: the bin tables and the line reader, reused for every monitor it
// takes (the reader keeps its block buffer, so that no monitor allocates and clears one
// anew), and the writer of the monitor in hand.
class MonitorSaver {
 public:
  MonitorSaver(RunState& state, const SaveContext& context, const WriterSettings& settings, const std::string& label,
               const std::string& runName)
      : state_(state), context_(context), settings_(settings), label_(label), runName_(runName) {}
  ~MonitorSaver() { AbandonOutputs(); }
  MonitorSaver(const MonitorSaver&) = delete;
  MonitorSaver& operator=(const MonitorSaver&) = delete;

  SaveStatus SaveMonitor(int monitor, const std::filesystem::path& inputFile, MonitorResult& result);
  void AbandonOutputs();

 private:
  SaveStatus OpenOutputs(int monitor, const std::string& baseName, OutputFolder& folder);
  SaveStatus CloseOutputs();
  std::string Summary(const SaveTally& tally) const;

  RunState& state_;
  const SaveContext& context_;
  const WriterSettings& settings_;
  const std::string& label_;
  const std::string& runName_;
  std::unique_ptr<BinTables> tables_ = std::make_unique<BinTables>();
  LineReader reader_;
  std::unique_ptr<OutputWriter> writer_;  // the writer of the monitor in hand; none in a preview
};

class SavePassFrame {
 public:
  SavePassFrame(RunState& state, OutputFolder& folder) : state_(state), folder_(folder) {}
  SaveOutcome Run();

 private:
  void WriteRunHeader();
  bool Taken(int monitor) const;
  SaveOutcome RunMonitors(const std::filesystem::path& inputFolder);
  bool StepMonitor(const std::filesystem::path& inputFolder, MonitorSaver& saver, MonitorResult& result);
  void CommitMonitor(MonitorResult& result, InHandDisplay& display);
  SaveOutcome EndOfPass(const OrderedRunEnd& end, std::vector<std::unique_ptr<MonitorResult>>& results);

  RunState& state_;
  OutputFolder& folder_;
  std::mutex folderGuard_;  // the workers create and remove files in folder_ one at a time
  std::string label_;
  std::string runName_;  // the prefix of output names: none in a preview
  // A monitor failed, or its files could not be placed: the monitors after it are dropped,
  // as if the pass had ended with it.
  std::atomic<bool> failed_{false};
  std::size_t failedAt_ = 0;
  SaveContext context_;
  WriterSettings writerSettings_;
};

std::string FullPath(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(folder, error);
  return error ? folder.string() : full.string();
}

void SavePassFrame::WriteRunHeader() {
  const std::string& cr = state_.CR;
  const DateTimeTexts first = SplitSeconds2String(state_.StartTime);
  const DateTimeTexts last = SplitSeconds2String(state_.StopTime);
  std::string header = cr;
  header += "---------- " + label_ + " " + std::string(ModeRow(context_.mode).word) + " Files ----------" + cr;
  header += "First Bin: " + first.date + "  " + first.time + cr;
  header += "Last Bin: " + last.date + "  " + last.time + cr;
  header += "Bin length (sec): " + std::to_string(state_.UpdateInt) + cr;
  header += "Output Bins: " + std::to_string(context_.binCount) + cr;
  header += state_.ExtraSum ? "Extra readings: Sum into bin" : "Extra readings: Average into bin";
  header += cr;
  if (!state_.PreviewFlag) {
    header += "Output Folder: " + cr + FullPath(state_.SaveFolder) + cr;
  }
  header += cr;
  header += "Monitor   Readings/Errors/Skips/Extra/Ignored" + cr;
  state_.WriteLog(header);
}

// The light controller is taken in the modes that save it (all but Tube).
bool SavePassFrame::Taken(int monitor) const {
  if (monitor >= state_.MonitorMin && monitor <= state_.MonitorMax) return true;
  return monitor == kLightControllerMonitor && ModeRow(context_.mode).takesLightController;
}

SaveStatus MonitorSaver::OpenOutputs(int monitor, const std::string& baseName, OutputFolder& folder) {
  writer_ = ModeRow(context_.mode).makeWriter(folder, settings_);
  return writer_->Open(baseName, monitor);
}

SaveStatus MonitorSaver::CloseOutputs() {
  SaveStatus closed = SaveStatus::Ok();
  if (writer_) closed = writer_->Close(tables_->tubeSeen);
  writer_.reset();
  return closed;
}

void MonitorSaver::AbandonOutputs() {
  if (writer_) writer_->Abandon();
  writer_.reset();
}

std::string MonitorSaver::Summary(const SaveTally& tally) const {
  std::string line = "R=";
  AppendDecimal(line, tally.readings);
  line += "    E=";
  AppendDecimal(line, tally.errors);
  line += "    S=";
  AppendDecimal(line, tally.skips);
  line += "    X=";
  AppendDecimal(line, tally.extras);
  line += "    I=";
  AppendDecimal(line, tally.ignored);
  line += state_.CR;
  return line;
}

SaveStatus MonitorSaver::SaveMonitor(int monitor, const std::filesystem::path& inputFile, MonitorResult& result) {
  // The file is closed however the monitor ends, a thrown exception included.
  struct ClosedAtEnd {
    LineReader& reader;
    ~ClosedAtEnd() { reader.Close(); }
  } closedAtEnd{reader_};
  if (SaveStatus opened = reader_.Open(inputFile, &state_.ThreadKill); !opened.IsOk()) {
    return opened;
  }
  result.opened = true;
  const std::string inputName = MonitorBaseName(monitor);
  result.report.WriteStatus(label_ + " " + inputName + " ...");
  const std::string baseName = OutputBaseName(runName_, context_.typeTag, state_.DataTypeInFileNameFlag, context_.mode,
                                              monitor);
  std::string head = baseName;
  if (monitor != kLightControllerMonitor) head += ModeRow(context_.mode).numberedMark;
  // The tag is text from the files: the log shows it escaped, in a preview too.
  result.report.WriteLog(EscapeForDisplay(head) + ":  ");

  if (!state_.PreviewFlag) {
    SaveStatus opened = OpenOutputs(monitor, baseName, result.files);
    if (!opened.IsOk()) {
      AbandonOutputs();
      return opened;
    }
  }
  const BinLoopSettings settings{monitor, state_.StartTime, state_.StopTime, state_.UpdateInt, state_.ExtraSum};
  SaveTally tally;
  SaveStatus binned = BinMonitorFile(reader_, context_, settings, *tables_, writer_.get(), state_, result.report,
                                     tally);
  // What was read must still be what the file holds: a file rewritten meanwhile gave bins
  // of two recordings.
  if (binned.IsOk() && !reader_.Cancelled()) binned = reader_.CheckUnchanged();
  reader_.Close();
  if (!binned.IsOk()) {
    AbandonOutputs();
    return binned;
  }
  SaveStatus closed = CloseOutputs();
  if (!closed.IsOk()) return closed;
  if (!state_.ThreadKill.load()) result.summary = Summary(tally);
  return SaveStatus::Ok();
}

// On a worker: the monitor (nothing without an input file), then the cancel test that
// follows every monitor. True when the pass ends after it.
bool SavePassFrame::StepMonitor(const std::filesystem::path& inputFolder, MonitorSaver& saver, MonitorResult& result) {
  const int monitor = result.report.Monitor();
  try {
    if (const std::optional<std::filesystem::path> file = FindMonitorFile(inputFolder, monitor)) {
      result.status = saver.SaveMonitor(monitor, *file, result);
    }
  } catch (const std::exception& error) {
    saver.AbandonOutputs();
    result.status = SaveStatus::Error(error.what());
  } catch (...) {
    saver.AbandonOutputs();
    result.status = SaveStatus::Error("unexpected failure");
  }
  const bool end = !result.status.IsOk() || state_.ThreadKill.load();
  if (state_.Hooks.afterMonitor) state_.Hooks.afterMonitor(monitor);
  return end;
}

// On the pass thread, in monitor order: the monitor's files take their names (those of a
// monitor that failed are dropped), then its log line is shown.
void SavePassFrame::CommitMonitor(MonitorResult& result, InHandDisplay& display) {
  if (failed_.load()) {
    result.files.DiscardAll();  // past the monitor that ended the pass
    return;
  }
  // A preview empties RunName as it starts each monitor; its names never carried it.
  if (state_.PreviewFlag && result.opened) state_.RunName.clear();
  if (result.status.IsOk()) {
    result.status = result.files.PlaceAll();
  }
  if (result.status.IsOk()) {
    result.report.WriteLog(result.summary);
  } else {
    result.files.DiscardAll();
  }
  display.Commit(result.report);
}

SaveOutcome SavePassFrame::RunMonitors(const std::filesystem::path& inputFolder) {
  std::vector<std::unique_ptr<MonitorResult>> results;
  for (int monitor = 1; monitor <= kLightControllerMonitor; ++monitor) {
    if (Taken(monitor)) results.push_back(std::make_unique<MonitorResult>(monitor, folder_, folderGuard_));
  }
  // Every file takes its name only at its monitor's turn, so workers may run ahead of the
  // monitor in hand also in a folder of earlier files: what they did is dropped when the
  // pass ends before their turn.
  const std::size_t workers = PassWorkerCount(state_.WorkerCount, results.size());
  std::vector<std::unique_ptr<MonitorSaver>> savers;
  for (std::size_t worker = 0; worker < workers; ++worker) {
    savers.push_back(std::make_unique<MonitorSaver>(state_, context_, writerSettings_, label_, runName_));
  }
  InHandDisplay display(state_.Pending, state_.Progress, PassSide::kSave);
  OrderedJobs jobs;
  jobs.work = [&](std::size_t item, std::size_t worker) {
    return StepMonitor(inputFolder, *savers[worker], *results[item]);
  };
  jobs.watch = [&](std::size_t item) { display.Watch(results[item]->report); };
  jobs.commit = [&](std::size_t item) {
    const bool failedBefore = failed_.load();
    CommitMonitor(*results[item], display);
    if (!failedBefore && !results[item]->status.IsOk()) {
      failedAt_ = item;
      failed_.store(true);
    }
  };
  // Monitors past the end leave no files, as if one worker had never reached them.
  jobs.discard = [&](std::size_t item) { results[item]->files.DiscardAll(); };
  jobs.stopRequested = [&] { return state_.ThreadKill.load() || failed_.load(); };
  const OrderedRunEnd end = RunInItemOrder(results.size(), workers, jobs);
  return EndOfPass(end, results);
}

SaveOutcome SavePassFrame::EndOfPass(const OrderedRunEnd& end, std::vector<std::unique_ptr<MonitorResult>>& results) {
  if (failed_.load()) {
    return {SaveEnd::Error, std::move(results[failedAt_]->status)};
  }
  if (end.endedByItem || state_.ThreadKill.load()) {
    state_.WriteSaveStatus(label_ + " cancel", true);
    state_.WriteLog(label_ + " cancel" + state_.CR);
    return {SaveEnd::Cancel, Status::Ok()};
  }
  // Complete only when the files stand where the log says they are.
  if (SaveStatus inPlace = folder_.CheckInPlace(); !inPlace.IsOk()) {
    return {SaveEnd::Error, std::move(inPlace)};
  }
  state_.WriteSaveStatus(label_ + " complete", false);
  state_.WriteLog(label_ + " complete" + state_.CR);
  return {SaveEnd::Complete, Status::Ok()};
}

SaveOutcome SavePassFrame::Run() {
  label_ = state_.PreviewFlag ? "Preview" : "Save";
  runName_ = state_.PreviewFlag ? std::string() : state_.RunName;
  context_ = NormaliseOutputTypes(state_.OutputTypes, state_.ProduceChannelFilesFlag);
  if (state_.UpdateInt < 1) {
    return {SaveEnd::Error, Status::Error("bin length below 1 second")};
  }
  // Refused before anything is created: a type that is no plain name text would turn a
  // file name into a path or cut it short, so that the monitors replace each other's files.
  if (!state_.PreviewFlag && state_.DataTypeInFileNameFlag && !FitsInFileName(context_.typeTag)) {
    return {SaveEnd::Error, Status::Error("data type \"" + EscapeForDisplay(context_.typeTag) + "\"", {},
                                          "cannot stand in a file name")};
  }
  context_.binCount = state_.SaveBins().Count();
  writerSettings_ = WriterSettings{.types = context_.types,
                                   .startTime = state_.StartTime,
                                   .binCount = context_.binCount,
                                   .updateInt = state_.UpdateInt,
                                   .typeInColumn8 = state_.WriteCol8AsDataTypeFlag,
                                   .htab = state_.Htab,
                                   .crlf = state_.CRLF};
  WriteRunHeader();
  // One folder for the whole pass, even if the user picks another one meanwhile. Without
  // one, file names would be looked up in the working folder instead.
  const std::filesystem::path inputFolder = state_.InputFolder.Get();
  if (inputFolder.empty()) {
    return {SaveEnd::Error, Status::Error("no input folder")};
  }
  return RunMonitors(inputFolder);
}

}  // namespace

SaveOutcome RunSavePass(RunState& state, OutputFolder& folder) {
  SaveOutcome outcome;
  DistinctNamesFolder distinct(folder);
  SavePassFrame frame(state, distinct);
  try {
    outcome = frame.Run();
  } catch (const std::exception& error) {
    outcome = {SaveEnd::Error, Status::Error(error.what())};
  } catch (...) {
    outcome = {SaveEnd::Error, Status::Error("unexpected failure")};
  }
  outcome.outputCreated = distinct.AnyPlaced();
  if (outcome.end == SaveEnd::Error) {
    // Reported once, in the same words for a save and a preview.
    state.WriteSaveStatus("Save error", true);
    state.WriteLog("Save error" + state.CR);
  }
  return outcome;
}

SaveOutcome SavePass(RunState& state) {
  DiskFolder folder(state.SaveFolder, state.InputFolder.Get());
  return RunSavePass(state, folder);
}
