#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "cli/monitor_range.h"
#include "platform/terminal.h"

class PassProgress;

// A one-line progress indicator of a running pass on a terminal: drawn at once and then
// a few times a second from its own thread, which only reads the pass's counters, and
// erased when the guard ends. When stream is not a terminal it draws nothing at all, so scripts
// and logs see exactly the program's other output.
//
// progress must outlive the guard. Nothing else may write to stream while the guard lives.
class ProgressLine {
 public:
  // pass names the pass ("Scan", "Save", "Preview"), unit what it counts ("readings", "bins").
  ProgressLine(const PassProgress& progress, std::string pass, std::string unit, MonitorRange range,
               StandardStream stream = StandardStream::kError);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

 private:
  void Draw();
  void Erase();
  void Write(const std::string& text);

  const PassProgress& progress_;
  const std::string pass_;
  const std::string unit_;
  const MonitorRange range_;
  const StandardStream stream_;
  std::size_t drawnLength_ = 0;  // characters of the line on screen now
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread drawer_;
};
