#pragma once

// Runs zupfilescan-cli as a child process with its standard output and error in files, so
// the tests see exactly what a script would see. The binary that includes it defines
// ZFS_CLI_PATH, the path of the program.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/files.h"

extern char** environ;

struct CliResult {
  int exitCode = -1;  // 128 + signal when the child was ended by a signal
  std::string out;
  std::string err;
};

class CliProcess {
 public:
  // fileSizeLimit, when not 0, is the most bytes the child may write into one file, as on a
  // disk that fills up: a write beyond it fails instead of ending the child. wrapper, when
  // given, is a program (looked up in PATH) and its arguments that run the batch program,
  // such as strace injecting a fault.
  explicit CliProcess(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0,
                      const std::vector<std::string>& wrapper = {}) {
    static int counter = 0;
    const std::string stem = "zfs-cli-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    outPath_ = std::filesystem::temp_directory_path() / (stem + ".out");
    errPath_ = std::filesystem::temp_directory_path() / (stem + ".err");
    std::vector<std::string> all = wrapper;
    all.push_back(ZFS_CLI_PATH);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    sighandler_t savedSignal = SIG_DFL;
    if (fileSizeLimit != 0) {
      rlimit limited = saved;
      limited.rlim_cur = fileSizeLimit;
      setrlimit(RLIMIT_FSIZE, &limited);
      savedSignal = signal(SIGXFSZ, SIG_IGN);  // the child keeps both
    }
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    if (fileSizeLimit != 0) {
      setrlimit(RLIMIT_FSIZE, &saved);
      signal(SIGXFSZ, savedSignal);
    }
    posix_spawn_file_actions_destroy(&actions);
  }

  pid_t Pid() const { return pid_; }

  // Whether the child holds file open (it is then past whatever it does before reading
  // it), asked every few milliseconds for at most limit.
  bool WaitUntilOpen(const std::filesystem::path& file, std::chrono::seconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid_) + "/fd";
    while (std::chrono::steady_clock::now() < until) {
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError) == file) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // As Wait, but a child still running after limit is killed and reported with exit code
  // -1, so that a test of something that must end fails instead of hanging.
  CliResult WaitAtMost(std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) return Collect(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    CliResult result = Collect(status);
    result.exitCode = -1;
    return result;
  }

  CliResult Wait() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) return Collect(status);
    return Collect(-1);
  }

 private:
  CliResult Collect(int status) {
    CliResult result;
    if (status != -1) {
      result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.out = Slurp(outPath_);
    result.err = Slurp(errPath_);
    std::filesystem::remove(outPath_);
    std::filesystem::remove(errPath_);
    pid_ = -1;
    return result;
  }

  // The files are missing only when the child could not be started.
  static std::string Slurp(const std::filesystem::path& path) {
    return std::filesystem::exists(path) ? zfstest::ReadFile(path) : std::string();
  }

  pid_t pid_ = -1;
  std::filesystem::path outPath_;
  std::filesystem::path errPath_;
};

// Why a test that runs the program under strace cannot run here, or empty when it can. The
// sanitizer runtimes work neither under ptrace (the leak check stops) nor with injected write
// errors (their own output fails), so sanitizer builds leave such tests out.
inline std::string StraceUnusableReason() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return "the sanitizer runtimes do not work under strace";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return "the sanitizer runtimes do not work under strace";
#endif
#endif
  if (std::system("strace -V >/dev/null 2>&1") != 0) return "strace is not installed";
  return {};
}

inline CliResult RunCli(const std::vector<std::string>& args) { return CliProcess(args).Wait(); }
