/*
 * Implements MemoryFolder's file calls. The text of each created file lives in pending until Place
 * moves it into files or Discard drops it. MemorySink appends to its file's pending string by
 * reference and counts every write on the shared folder, refusing writes once the count reaches
 * failAtWrite.
 */
#include "support/memory_folder.h"

namespace zfstest {

namespace {

class MemorySink final : public OutputSink {
 public:
  MemorySink(MemoryFolder& folder, std::string& text) : folder_(folder), text_(text) {}
  Status Write(std::string_view text) override {
    ++folder_.writes;
    // The count rises before the check, so refused writes are counted too. With failAtWrite 3,
    // writes 1 and 2 append, and write 3 and every later one return "full" without appending.
    if (folder_.failAtWrite > 0 && folder_.writes >= folder_.failAtWrite) return Status::Error("full");
    text_.append(text);
    return Status::Ok();
  }
  Status Close() override { return Status::Ok(); }

 private:
  MemoryFolder& folder_;
  std::string& text_;
};

}  // namespace

Status MemoryFolder::Create(const std::string& name, std::unique_ptr<OutputSink>& sink) {
  // A name created again starts empty. A std::map does not move its nodes when other names are
  // inserted, so the sink's reference holds while more files are created.
  pending[name].clear();
  sink = std::make_unique<MemorySink>(*this, pending[name]);
  return Status::Ok();
}

Status MemoryFolder::Place(const std::string& name) {
  const auto found = pending.find(name);
  // Placing a name that was never created, or was already placed or discarded, fails.
  if (found == pending.end()) return Status::Error("nothing to place as", name);
  // A placed file replaces any earlier file of the same name.
  files[name] = std::move(found->second);
  pending.erase(found);
  return Status::Ok();
}

void MemoryFolder::Discard(const std::string& name) { pending.erase(name); }

Status MemoryFolder::Remove(const std::string& name) {
  // Removing an unknown name still succeeds, but it is counted in removedUnknown; every removal,
  // known or not, is listed in removed.
  if (files.erase(name) == 0) ++removedUnknown;
  removed.push_back(name);
  return Status::Ok();
}

}  // namespace zfstest
