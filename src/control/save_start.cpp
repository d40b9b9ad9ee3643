#include "control/save_start.h"

#include <optional>
#include <string>

#include "control/output_name_limit.h"
#include "platform/folder_handle.h"
#include "run/pass_end.h"

namespace fs = std::filesystem;

namespace {

// Creates a missing run folder (or takes an existing one) and its lock.
bool Claim(SaveStart& start, const PassOutput& log, const fs::path& runFolder, const SaveStartRequest& request) {
  PreparedRunFolder prepared = PrepareRunFolder(runFolder, request.inputFolder, request.useExisting);
  start.folderCheck = prepared.check;
  if (prepared.check != RunFolderCheck::kUsable) {
    prepared.folder.Abandon();
    start.refusal = SaveStartRefusal::kRunFolder;
    return false;
  }
  start.plan.folder = std::move(prepared.folder);
  if (!prepared.sweepFailure.IsOk()) {
    log.WriteLog("Temporaries of a killed save kept: " + prepared.sweepFailure.ToString() + log.lineEnd);
  }
  return true;
}

}  // namespace

SaveStart StartSave(const SaveSettings& settings, const SaveStartRequest& request, const PassOutput& log) {
  SaveStart start;
  start.plan = PlanSave(settings, request.inputFolder, request.monitors, request.workerCount);
  SavePlan& plan = start.plan;
  plan.runName = request.runName;
  plan.runFolder = BesideFolderAsGiven(request.inputFolder, request.runName);
  const fs::path& runFolder = plan.runFolder;

  if (std::optional<std::string> unfit = UnfitNameTypeTag(plan.context, plan.typeInFileName)) {
    start.refusal = SaveStartRefusal::kUnfitTypeTag;
    start.unfitType = std::move(*unfit);
    return start;
  }
  if (!SaveNamesFit(runFolder.parent_path(), request.runName, plan.context, plan.typeInFileName)) {
    start.refusal = SaveStartRefusal::kNameTooLong;
    return start;
  }
  start.folderCheck = CheckRunFolder(runFolder, request.inputFolder, request.useExisting);
  if (start.folderCheck != RunFolderCheck::kUsable) {
    start.refusal = SaveStartRefusal::kRunFolder;
    return start;
  }
  // A folder that is there already is claimed first, so that another save in it is told
  // apart from a full disk; a missing one is made only once the save is known to fit.
  const bool existing = LookAt(runFolder).kind == EntryKind::kFolder;
  if (existing && !Claim(start, log, runFolder, request)) return start;
  start.space = CheckSaveSpace(plan, request.freeBytes);
  // Not held against the save, but not passed over in silence either.
  if (const std::string unchecked = UncheckedSpaceText(start.space); !unchecked.empty()) {
    log.WriteLog(unchecked + log.lineEnd);
  }
  if (!start.space.Enough()) {
    start.refusal = SaveStartRefusal::kNoSpace;
    plan.folder.Abandon();
    return start;
  }
  if (!existing) Claim(start, log, runFolder, request);
  return start;
}

void RemoveRunFolderOfFailedSave(RunFolder& folder, const PassEnd& end) {
  if (end.IsComplete() || end.outputCreated) return;
  folder.Abandon();
}
