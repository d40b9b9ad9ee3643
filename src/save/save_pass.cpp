#include "save/save_pass.h"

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
#include "run/monitor_range.h"
#include "run/monitor_report.h"
#include "run/pass_frame.h"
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
  MonitorResult(int monitor, PassFolder& folder, std::mutex& folderGuard)
      : report(monitor), files(folder, folderGuard) {}

  MonitorReport report;  // status, log line and bin count
  TrackedFolder files;   // its output files, placed at its turn, dropped when it lies past the end
  std::string summary;   // the R/E/S/X/I text that ends its log line once its files are placed
  bool opened = false;   // its input file was opened
};

// The tools of one worker: the bin tables and the line reader, reused for every monitor it
// takes (the reader keeps its block buffer, so that no monitor allocates and clears one
// anew), and the writer of the monitor in hand.
class MonitorSaver {
 public:
  MonitorSaver(const SavePlan& plan, const PassOutput& output, const PassSignals& passSignals, const std::string& label,
               const std::string& runName)
      : plan_(plan), output_(output), signals_(passSignals), context_(plan.context), label_(label), runName_(runName) {}
  ~MonitorSaver() { AbandonOutputs(); }
  MonitorSaver(const MonitorSaver&) = delete;
  MonitorSaver& operator=(const MonitorSaver&) = delete;

  Status SaveMonitor(int monitor, const std::filesystem::path& inputFile, MonitorResult& result);
  void AbandonOutputs();

 private:
  Status OpenOutputs(int monitor, const std::string& baseName, OutputFolder& folder);
  Status CloseOutputs();
  std::string Summary(const SaveTally& tally) const;

  const SavePlan& plan_;
  const PassOutput& output_;
  const PassSignals& signals_;
  const SaveContext& context_;
  const std::string& label_;
  const std::string& runName_;
  std::unique_ptr<BinTables> tables_ = std::make_unique<BinTables>();
  LineReader reader_;
  std::unique_ptr<OutputWriter> writer_;  // the writer of the monitor in hand; none in a preview
};

class SavePassFrame {
 public:
  SavePassFrame(const SavePlan& plan, const PassSignals& passSignals, const PassOutput& output, PassFolder& folder)
      : plan_(plan), signals_(passSignals), output_(output), folder_(folder) {}
  PassEnd Run();

 private:
  void WriteRunHeader();
  PassEnd RunMonitors(const std::filesystem::path& inputFolder);
  Status CommitMonitor(MonitorResult& result, Status worked, InHandDisplay& display);

  const SavePlan& plan_;
  const SaveContext& context_ = plan_.context;
  const PassSignals& signals_;
  const PassOutput& output_;
  PassFolder& folder_;
  std::mutex folderGuard_;  // the workers create and remove files in folder_ one at a time
  std::string label_;
  std::string runName_;  // the prefix of output names: none in a preview
};

std::string FullPath(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(folder, error);
  return error ? folder.string() : full.string();
}

void SavePassFrame::WriteRunHeader() {
  const std::string& cr = output_.lineEnd;
  const DateTimeTexts first = SplitSeconds2String(plan_.bins.startTime);
  const DateTimeTexts last = SplitSeconds2String(plan_.bins.stopTime);
  std::string header = cr;
  header += "---------- " + label_ + " " + std::string(ModeRow(context_.mode).word) + " Files ----------" + cr;
  header += "First Bin: " + first.date + "  " + first.time + cr;
  header += "Last Bin: " + last.date + "  " + last.time + cr;
  header += "Bin length (sec): " + std::to_string(plan_.bins.binLength) + cr;
  header += "Output Bins: " + std::to_string(context_.binCount) + cr;
  header += plan_.extraSum ? "Extra readings: Sum into bin" : "Extra readings: Average into bin";
  header += cr;
  if (!plan_.preview) {
    header += "Output Folder: " + cr + FullPath(plan_.runFolder) + cr;
  }
  header += cr;
  header += "Monitor   Readings/Errors/Skips/Extra/Ignored" + cr;
  output_.WriteLog(header);
}

Status MonitorSaver::OpenOutputs(int monitor, const std::string& baseName, OutputFolder& folder) {
  writer_ = ModeRow(context_.mode).makeWriter(folder, plan_.writer);
  return writer_->Open(baseName, monitor);
}

Status MonitorSaver::CloseOutputs() {
  Status closed = Status::Ok();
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
  line += output_.lineEnd;
  return line;
}

Status MonitorSaver::SaveMonitor(int monitor, const std::filesystem::path& inputFile, MonitorResult& result) {
  // The file is closed however the monitor ends, a thrown exception included.
  struct ClosedAtEnd {
    LineReader& reader;
    ~ClosedAtEnd() { reader.Close(); }
  } closedAtEnd{reader_};
  if (Status opened = reader_.Open(inputFile, &signals_.CancelFlag()); !opened.IsOk()) {
    return opened;
  }
  result.opened = true;
  const std::string inputName = MonitorBaseName(monitor);
  result.report.WriteStatus(label_ + " " + inputName + " ...");
  const std::string baseName = OutputBaseName(runName_, context_.typeTag, plan_.typeInFileName, context_.mode, monitor);
  std::string head = baseName;
  if (monitor != kLightControllerMonitor) head += ModeRow(context_.mode).numberedMark;
  // The tag is text from the files: the log shows it escaped, in a preview too.
  result.report.WriteLog(EscapeForDisplay(head) + ":  ");

  if (!plan_.preview) {
    Status opened = OpenOutputs(monitor, baseName, result.files);
    if (!opened.IsOk()) {
      AbandonOutputs();
      return opened;
    }
  }
  const BinLoopSettings settings{monitor, plan_.bins.startTime, plan_.bins.stopTime, plan_.bins.binLength,
                                 plan_.extraSum};
  SaveTally tally;
  FileChosenLines lines(reader_, context_.keys);
  Status binned = BinMonitorFile(lines, context_, settings, *tables_, writer_.get(), signals_, result.report, tally);
  // What was read must still be what the file holds: a file rewritten meanwhile gave bins
  // of two recordings.
  if (binned.IsOk() && !reader_.Cancelled()) binned = reader_.CheckUnchanged();
  reader_.Close();
  if (!binned.IsOk()) {
    AbandonOutputs();
    return binned;
  }
  Status closed = CloseOutputs();
  if (!closed.IsOk()) return closed;
  if (!signals_.Cancelled()) result.summary = Summary(tally);
  return Status::Ok();
}

// The end of a cut monitor's log line where the files of an earlier save stayed in place
// of its cut ones; nothing where none stood, so that the line ends in the pass's end text.
std::string KeptFilesText(int kept, const std::string& cr) {
  if (kept == 0) return {};
  if (kept == 1) return "earlier file kept, cut text dropped" + cr;
  return std::to_string(kept) + " earlier files kept, cut texts dropped" + cr;
}

// On the pass thread, in monitor order: the monitor's files take their names (those of a
// monitor that failed are dropped), then its log line is shown.
Status SavePassFrame::CommitMonitor(MonitorResult& result, Status worked, InHandDisplay& display) {
  // Opened and ended well without a summary: cut short by a cancel.
  const bool cut = result.opened && result.summary.empty();
  int kept = 0;
  if (worked.IsOk()) {
    worked = cut ? result.files.PlaceCut(kept) : result.files.PlaceAll();
  }
  if (worked.IsOk()) {
    result.report.WriteLog(cut ? KeptFilesText(kept, output_.lineEnd) : result.summary);
  } else {
    result.files.DiscardAll();
  }
  display.Commit(result.report);
  return worked;
}

PassEnd SavePassFrame::RunMonitors(const std::filesystem::path& inputFolder) {
  const std::vector<int> monitors = PassMonitors(plan_.monitors.min, plan_.monitors.max,
                                                 ModeRow(context_.mode).takesLightController);
  // What the folder holds now is what the pass sets out to read: a file of it gone later
  // fails its monitor instead of being passed over like one that was never there.
  StartingMonitorFiles inputs;
  if (Status found = inputs.Take(inputFolder, monitors); !found.IsOk()) {
    return PassEnd::Failed(std::move(found));
  }
  std::vector<std::unique_ptr<MonitorResult>> results;
  for (const int monitor : monitors) {
    results.push_back(std::make_unique<MonitorResult>(monitor, folder_, folderGuard_));
  }
  // Every file takes its name only at its monitor's turn, so workers may run ahead of the
  // monitor in hand also in a folder of earlier files: what they did is dropped when the
  // pass ends before their turn.
  const std::size_t workers = PassWorkerCount(plan_.workerCount, results.size());
  std::vector<std::unique_ptr<MonitorSaver>> savers;
  for (std::size_t worker = 0; worker < workers; ++worker) {
    savers.push_back(std::make_unique<MonitorSaver>(plan_, output_, signals_, label_, runName_));
  }
  InHandDisplay display(output_.pending, output_.progress, PassSide::kSave);
  PassItems items;
  items.count = results.size();
  items.workers = workers;
  items.monitorOf = [&](std::size_t item) { return results[item]->report.Monitor(); };
  // The monitor, nothing without an input file.
  items.work = [&](std::size_t item, std::size_t worker) {
    MonitorResult& result = *results[item];
    const int monitor = result.report.Monitor();
    if (const std::optional<std::filesystem::path> file = inputs.FileOf(monitor)) {
      return savers[worker]->SaveMonitor(monitor, *file, result);
    }
    return Status::Ok();
  };
  items.abandon = [&](std::size_t worker) { savers[worker]->AbandonOutputs(); };
  items.watch = [&](std::size_t item) { display.Watch(results[item]->report); };
  items.commit = [&](std::size_t item, Status worked) {
    return CommitMonitor(*results[item], std::move(worked), display);
  };
  // Monitors past the end leave no files, as if one worker had never reached them.
  items.discard = [&](std::size_t item) { results[item]->files.DiscardAll(); };
  // Complete only when the files stand where the log says they are.
  items.finish = [&] { return folder_.CheckInPlace(); };
  return RunPassItems(signals_, items);
}

PassEnd SavePassFrame::Run() {
  label_ = plan_.preview ? "Preview" : "Save";
  runName_ = plan_.preview ? std::string() : plan_.runName;
  if (plan_.bins.binLength < 1) {
    return PassEnd::Failed(Status::Error("bin length below 1 second"));
  }
  // Refused before anything is created: a type that is no plain name text would turn a
  // file name into a path or cut it short, so that the monitors replace each other's files.
  if (!plan_.preview && plan_.typeInFileName && !FitsInFileName(context_.typeTag)) {
    return PassEnd::Failed(
        Status::Error("data type \"" + EscapeForDisplay(context_.typeTag) + "\"", {}, "cannot stand in a file name"));
  }
  WriteRunHeader();
  // One folder for the whole pass, even if the user picks another one meanwhile. Without
  // one, file names would be looked up in the working folder instead.
  const std::filesystem::path& inputFolder = plan_.inputFolder;
  if (inputFolder.empty()) {
    return PassEnd::Failed(Status::Error("no input folder"));
  }
  return RunMonitors(inputFolder);
}

}  // namespace

PassEnd RunSavePass(const SavePlan& plan, const PassSignals& passSignals, const PassOutput& output,
                    PassFolder& folder) {
  DistinctNamesFolder distinct(folder);
  SavePassFrame frame(plan, passSignals, output, distinct);
  PassEnd end = GuardPass([&] { return frame.Run(); });
  end.outputCreated = distinct.AnyPlaced();
  // An error is told in the same words for a save and a preview.
  const std::string label = plan.preview ? "Preview" : "Save";
  WritePassEnd(output,
               {.side = PassSide::kSave,
                .complete = label + " complete",
                .cancelled = label + " cancel",
                .failed = "Save error"},
               end);
  return end;
}

PassEnd SavePass(const SavePlan& plan, const PassSignals& passSignals, const PassOutput& output) {
  if (plan.folder.Held()) {
    DiskFolder claimed(plan.folder.Handle(), plan.inputFolder);
    return RunSavePass(plan, passSignals, output, claimed);
  }
  DiskFolder folder(plan.runFolder, plan.inputFolder);
  return RunSavePass(plan, passSignals, output, folder);
}
