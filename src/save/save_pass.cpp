#include "save/save_pass.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "control/run_state.h"
#include "model/line_reader.h"
#include "model/monitor_file.h"
#include "model/time_texts.h"
#include "save/bin_loop.h"
#include "save/channel_writer.h"
#include "save/decimal_text.h"
#include "save/monitor_writer.h"
#include "save/output_sink.h"
#include "save/save_context.h"

namespace {

// Notes whether the pass created any output file, so that the caller of a failed save can
// tell a run folder that this save left empty.
class CreationWatch final : public OutputFolder {
 public:
  explicit CreationWatch(OutputFolder& folder) : folder_(folder) {}
  SaveStatus Create(const std::string& name, std::unique_ptr<OutputSink>& sink) override {
    SaveStatus created = folder_.Create(name, sink);
    if (created.IsOk()) anyCreated_ = true;
    return created;
  }
  SaveStatus Remove(const std::string& name) override { return folder_.Remove(name); }
  bool AnyCreated() const { return anyCreated_; }

 private:
  OutputFolder& folder_;
  bool anyCreated_ = false;
};

class SavePassFrame {
 public:
  SavePassFrame(RunState& state, OutputFolder& folder) : state_(state), folder_(folder) {}
  ~SavePassFrame() { AbandonOutputs(); }
  SavePassFrame(const SavePassFrame&) = delete;
  SavePassFrame& operator=(const SavePassFrame&) = delete;
  SaveOutcome Run();

 private:
  void WriteRunHeader();
  bool Taken(int monitor) const;
  SaveStatus SaveMonitor(int monitor, const std::filesystem::path& inputFile);
  SaveStatus OpenOutputs(int monitor, const std::string& baseName);
  SaveStatus CloseOutputs();
  void AbandonOutputs();
  void WriteSummary(const SaveTally& tally);

  RunState& state_;
  OutputFolder& folder_;
  std::string label_;
  SaveContext context_;
  std::unique_ptr<BinTables> tables_ = std::make_unique<BinTables>();
  std::unique_ptr<MonitorFileWriter> monitorWriter_;
  std::unique_ptr<ChannelFileWriter> channelWriter_;
  BinWriter* writer_ = nullptr;  // the writer of the monitor in hand; none in a preview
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
  header += "---------- " + label_ + " " + std::string(ModeWord(context_.mode)) + " Files ----------" + cr;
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

// The light controller is taken in every pass but a Tube pass.
bool SavePassFrame::Taken(int monitor) const {
  if (monitor >= state_.MonitorMin && monitor <= state_.MonitorMax) return true;
  return monitor == kLightControllerMonitor && context_.mode != OutputMode::Tube;
}

SaveStatus SavePassFrame::OpenOutputs(int monitor, const std::string& baseName) {
  if (context_.mode == OutputMode::Channel) {
    channelWriter_ = std::make_unique<ChannelFileWriter>(
        folder_, ChannelFileWriter::Layout{state_.StartTime, context_.binCount, state_.UpdateInt,
                                           state_.CRLF});
    writer_ = channelWriter_.get();
    return channelWriter_->Open(baseName, monitor == kLightControllerMonitor);
  }
  MonitorFileWriter::Layout layout;
  layout.mode = context_.mode;
  layout.types = context_.types;
  layout.typeInColumn8 = state_.WriteCol8AsDataTypeFlag;
  layout.htab = state_.Htab;
  layout.crlf = state_.CRLF;
  monitorWriter_ = std::make_unique<MonitorFileWriter>(folder_, std::move(layout));
  writer_ = monitorWriter_.get();
  return monitorWriter_->Open(baseName);
}

SaveStatus SavePassFrame::CloseOutputs() {
  SaveStatus closed = SaveStatus::Ok();
  if (monitorWriter_) closed = monitorWriter_->Close(tables_->tubeSeen);
  if (channelWriter_) closed = channelWriter_->Close();
  monitorWriter_.reset();
  channelWriter_.reset();
  writer_ = nullptr;
  return closed;
}

void SavePassFrame::AbandonOutputs() {
  if (monitorWriter_) monitorWriter_->Abandon();
  if (channelWriter_) channelWriter_->Abandon();
  monitorWriter_.reset();
  channelWriter_.reset();
  writer_ = nullptr;
}

void SavePassFrame::WriteSummary(const SaveTally& tally) {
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
  state_.WriteLog(line);
}

SaveStatus SavePassFrame::SaveMonitor(int monitor, const std::filesystem::path& inputFile) {
  LineReader reader;
  if (SaveStatus opened = reader.Open(inputFile, &state_.ThreadKill); !opened.IsOk()) {
    return opened;
  }
  if (state_.PreviewFlag) state_.RunName.clear();
  const std::string inputName = MonitorBaseName(monitor);
  state_.WriteSaveStatus(label_ + " " + inputName + " ...", false);
  state_.Progress.StartMonitor(monitor);
  const std::string baseName = OutputBaseName(state_.RunName, context_.typeTag,
                                              state_.DataTypeInFileNameFlag, context_.mode, monitor);
  std::string head = baseName;
  if (monitor != kLightControllerMonitor && context_.mode == OutputMode::Tube) head += "T";
  if (monitor != kLightControllerMonitor && context_.mode == OutputMode::Channel) head += "C";
  state_.WriteLog(head + ":  ");

  if (!state_.PreviewFlag) {
    SaveStatus opened = OpenOutputs(monitor, baseName);
    if (!opened.IsOk()) {
      AbandonOutputs();
      return opened;
    }
  }
  const BinLoopSettings settings{monitor, state_.StartTime, state_.StopTime, state_.UpdateInt,
                                 state_.ExtraSum};
  SaveTally tally;
  SaveStatus binned = BinMonitorFile(reader, context_, settings, *tables_, writer_, state_, tally);
  reader.Close();
  if (!binned.IsOk()) {
    AbandonOutputs();
    return binned;
  }
  SaveStatus closed = CloseOutputs();
  if (!closed.IsOk()) return closed;
  if (!state_.ThreadKill.load()) WriteSummary(tally);
  return SaveStatus::Ok();
}

SaveOutcome SavePassFrame::Run() {
  label_ = state_.PreviewFlag ? "Preview" : "Save";
  context_ = NormaliseOutputTypes(state_.OutputTypes, state_.ProduceChannelFilesFlag);
  if (state_.UpdateInt < 1) {
    return {SaveEnd::Error, Status::Error("bin length below 1 second")};
  }
  context_.binCount = SaveBinCount(state_.StartTime, state_.StopTime, state_.UpdateInt);
  WriteRunHeader();
  // One folder for the whole pass, even if the user picks another one meanwhile. Without
  // one, file names would be looked up in the working folder instead.
  const std::filesystem::path inputFolder = state_.InputFolder.Get();
  if (inputFolder.empty()) {
    return {SaveEnd::Error, Status::Error("no input folder")};
  }
  for (int monitor = 1; monitor <= kLightControllerMonitor; ++monitor) {
    if (Taken(monitor)) {
      if (const std::optional<std::filesystem::path> file = FindMonitorFile(inputFolder, monitor)) {
        SaveStatus saved = SaveMonitor(monitor, *file);
        if (!saved.IsOk()) return {SaveEnd::Error, std::move(saved)};
      }
    }
    if (state_.ThreadKill.load()) break;
  }
  if (state_.ThreadKill.load()) {
    state_.WriteSaveStatus(label_ + " cancel", true);
    state_.WriteLog(label_ + " cancel" + state_.CR);
    return {SaveEnd::Cancel};
  }
  state_.WriteSaveStatus(label_ + " complete", false);
  state_.WriteLog(label_ + " complete" + state_.CR);
  return {SaveEnd::Complete};
}

}  // namespace

SaveOutcome RunSavePass(RunState& state, OutputFolder& folder) {
  SaveOutcome outcome;
  CreationWatch watched(folder);
  try {
    outcome = SavePassFrame(state, watched).Run();
  } catch (const std::exception& error) {
    outcome = {SaveEnd::Error, Status::Error(error.what())};
  } catch (...) {
    outcome = {SaveEnd::Error, Status::Error("unexpected failure")};
  }
  outcome.outputCreated = watched.AnyCreated();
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
