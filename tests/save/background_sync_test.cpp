// Files forced to the disk on a thread of their own: every file handed over from several
// threads, more than may wait at once, ends synced (or dropped), closed and whole.
#include "save/background_sync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_handle.h"
#include "platform/temporary_file.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

std::string TextOf(int thread, int file) {
  std::string text;
  for (int line = 0; line <= file % 7; ++line) text += std::to_string(thread) + " " + std::to_string(file) + "\n";
  return text;
}

TEST(BackgroundSync, FilesHandedOverFromSeveralThreadsEndWholeAndClosed) {
  constexpr int kThreads = 3;
  constexpr int kFilesEach = 60;  // together well past the files allowed to wait at once
  static_assert(kThreads * kFilesEach > BackgroundSync::kMaxWaiting);
  zfstest::TempFolder dir;
  FolderHandle folder;
  ASSERT_TRUE(folder.Open(dir.Path()).IsOk());
  const std::size_t openBefore = OpenDescriptors();

  std::map<std::string, std::string> expected;  // temporary name -> its text
  std::vector<std::vector<std::string>> temporaries(kThreads);
  std::vector<std::vector<std::string>> failures(kThreads);
  {
    BackgroundSync sync;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([&, thread] {
        for (int file = 0; file < kFilesEach; ++file) {
          const std::string name = "F" + std::to_string(thread) + "_" + std::to_string(file) + ".txt";
          auto temporary = std::make_unique<TemporaryFile>();
          if (!temporary->Create(folder, name).IsOk() || !temporary->Write(TextOf(thread, file)).IsOk()) {
            failures[thread].push_back(name + " not written");
            continue;
          }
          temporaries[thread].push_back(temporary->Name());
          sync.Hand(name, std::move(temporary));
          // Every other file is waited for at once, some are let go unsynced, the rest waited
          // for later.
          if (file % 2 == 0) {
            if (!sync.Await(name).IsOk()) failures[thread].push_back(name + " not synced");
            sync.Forget(name);
          }
          if (file % 6 == 1) sync.Forget(name);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (int thread = 0; thread < kThreads; ++thread) {
      for (int file = 1; file < kFilesEach; file += 2) {
        const std::string name = "F" + std::to_string(thread) + "_" + std::to_string(file) + ".txt";
        EXPECT_TRUE(sync.Await(name).IsOk()) << name;
      }
    }
    EXPECT_EQ(OpenDescriptors(), openBefore) << "every file handed over is closed";
    EXPECT_TRUE(sync.Await("never handed over").IsOk());
  }
  for (int thread = 0; thread < kThreads; ++thread) {
    EXPECT_TRUE(failures[thread].empty()) << failures[thread].front();
    ASSERT_EQ(temporaries[thread].size(), static_cast<std::size_t>(kFilesEach));
    for (int file = 0; file < kFilesEach; ++file) {
      expected[temporaries[thread][file]] = TextOf(thread, file);
    }
  }
  EXPECT_EQ(zfstest::FilesOf(dir.Path()), expected);
}

}  // namespace
