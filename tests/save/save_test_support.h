#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/run_state.h"
#include "save/output_sink.h"

namespace savetest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zfs-save-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The folders hold the same file names, and each file the same bytes.
inline void ExpectSameFiles(const fs::path& expected, const fs::path& actual) {
  ASSERT_EQ(FileNames(expected), FileNames(actual));
  for (const std::string& name : FileNames(expected)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(expected / name), ReadFile(actual / name));
  }
}

// A run state as the window leaves it before a save, with "\n" as the log's line end.
inline std::unique_ptr<RunState> MakeSaveState(const fs::path& input, const fs::path& saveFolder) {
  auto state = std::make_unique<RunState>();
  OpenRunState(*state, "\n");
  state->InputFolder.Set(input);
  state->SaveFolder = saveFolder;
  state->RunName = "RunA";
  state->UpdateInt = 60;
  state->MonitorMin = 1;
  state->MonitorMax = 120;
  state->ExtraSum = true;
  state->DataTypeInFileNameFlag = true;
  state->WriteCol8AsDataTypeFlag = true;
  return state;
}

// One input line: the given columns 1 to 10 and channel values (channel k at index k - 1),
// the remaining channels 0.
inline std::string InputLine(const std::vector<std::string>& head, const std::map<int, long long>& channels = {},
                             char separator = '\t') {
  std::string line;
  for (const std::string& field : head) line += field + separator;
  for (int k = 1; k <= 32; ++k) {
    const auto found = channels.find(k);
    line += std::to_string(found == channels.end() ? 0 : found->second);
    if (k < 32) line += separator;
  }
  return line;
}

// An output folder in memory; writes fail from the failAtWrite-th one on (0: never). For a
// pass with one worker only: it counts the writes of all files in one unguarded number.
class MemoryFolder final : public OutputFolder {
 public:
  std::map<std::string, std::string> files;
  std::vector<std::string> removed;
  int failAtWrite = 0;
  int writes = 0;

  SaveStatus Create(const std::string& name, std::unique_ptr<OutputSink>& sink) override {
    files[name].clear();
    sink = std::make_unique<Sink>(*this, files[name]);
    return SaveStatus::Ok();
  }
  SaveStatus Remove(const std::string& name) override {
    files.erase(name);
    removed.push_back(name);
    return SaveStatus::Ok();
  }

 private:
  class Sink final : public OutputSink {
   public:
    Sink(MemoryFolder& folder, std::string& text) : folder_(folder), text_(text) {}
    SaveStatus Write(std::string_view text) override {
      ++folder_.writes;
      if (folder_.failAtWrite > 0 && folder_.writes >= folder_.failAtWrite) return SaveStatus::Error("full");
      text_.append(text);
      return SaveStatus::Ok();
    }
    SaveStatus Close() override { return SaveStatus::Ok(); }

   private:
    MemoryFolder& folder_;
    std::string& text_;
  };
};

// 5 Mar 24 09:00:00 as a second count; the fixtures' times are near it.
inline constexpr std::int64_t kNine = 762944400;

}  // namespace savetest
