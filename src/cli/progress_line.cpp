#include "cli/progress_line.h"

#include <chrono>

#include "cli/progress_text.h"
#include "run/pass_progress.h"

namespace {

constexpr auto kRedrawPeriod = std::chrono::milliseconds(250);
constexpr std::size_t kDefaultColumns = 80;

// The terminal's width; the line stays one column short of it, so that it never wraps and
// a carriage return always brings the cursor back to its start.
std::size_t LineWidth(StandardStream stream) {
  const std::size_t told = TerminalColumns(stream);
  const std::size_t columns = told > 0 ? told : kDefaultColumns;
  return columns > 1 ? columns - 1 : 1;
}

}  // namespace

ProgressLine::ProgressLine(const PassProgress& progress, std::string pass, std::string unit, MonitorRange range,
                           StandardStream stream)
    : progress_(progress),
      pass_(std::move(pass)),
      unit_(std::move(unit)),
      range_(range),
      stream_(stream),
      start_(std::chrono::steady_clock::now()) {
  if (!IsTerminal(stream_)) return;
  Draw();  // at once: a short pass still shows what it did
  drawer_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kRedrawPeriod, [this] { return stop_; })) {
      Draw();
    }
  });
}

ProgressLine::~ProgressLine() {
  if (!drawer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  drawer_.join();
  Erase();
}

void ProgressLine::Draw() {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  const ProgressFigures figures{pass_,          unit_, range_.min, range_.max, progress_.Monitor(), progress_.Done(),
                                elapsed.count()};
  const std::string text = ProgressText(figures, LineWidth(stream_));
  // Blanks over what is left of a longer line drawn before.
  const std::string tail(drawnLength_ > text.size() ? drawnLength_ - text.size() : 0, ' ');
  Write("\r" + text + tail);
  drawnLength_ = text.size();
}

void ProgressLine::Erase() {
  Write("\r" + std::string(drawnLength_, ' ') + "\r");
  drawnLength_ = 0;
}

void ProgressLine::Write(const std::string& text) {
  // A terminal gone away: the pass goes on without its line.
  [[maybe_unused]] const bool written = WriteWhole(stream_, text);
}
