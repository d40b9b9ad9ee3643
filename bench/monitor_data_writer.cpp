#include "monitor_data_writer.h"

#include <array>
#include <charconv>
#include <memory>
#include <string_view>

#include "model/monitor_format.h"
#include "model/time_texts.h"
#include "support/random.h"

namespace {

constexpr std::size_t kFlushBytes = 1 << 20;

// The same seed always gives the same files.
using zfstest::Random;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class LineWriter {
 public:
  LineWriter(std::FILE* file, char separator) : file_(file), separator_(separator) { buffer_.reserve(2 * kFlushBytes); }

  void Number(std::int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    buffer_.append(text, result.ptr);
    buffer_ += separator_;
  }
  void Text(std::string_view text) {
    buffer_ += text;
    buffer_ += separator_;
  }
  void EndLine() {
    buffer_.back() = '\r';  // the last field has no separator after it
    buffer_ += '\n';
    if (buffer_.size() >= kFlushBytes) Flush();
  }
  void Raw(std::string_view text) { buffer_ += text; }
  bool Flush() {
    written_ += buffer_.size();
    const bool ok = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    buffer_.clear();
    ok_ = ok_ && ok;
    return ok_;
  }
  std::uint64_t Written() const { return written_ + buffer_.size(); }
  bool Ok() const { return ok_; }

 private:
  std::FILE* file_;
  char separator_;
  std::string buffer_;
  std::uint64_t written_ = 0;
  bool ok_ = true;
};

struct Stamp {
  std::int64_t index;
  std::string date;
  std::string time;
  int hour;
  int status;
};

void WriteLine(LineWriter& out, const Stamp& stamp, int monitor, int tube, std::string_view type,
               const std::array<int, kChannelCount>& channels) {
  out.Number(stamp.index);
  out.Text(stamp.date);
  out.Text(stamp.time);
  out.Number(stamp.status);
  out.Number(0);
  out.Number(monitor);
  out.Number(tube);
  out.Text(type);
  out.Number(0);
  out.Number(0);
  for (int value : channels) out.Number(value);
  out.EndLine();
}

// Animals are more active in the dark: counts rise at night, and some beams see nothing.
void FillActivity(Random& random, int hour, std::array<int, kChannelCount>& channels, int scale) {
  const int rate = (hour < 7 || hour >= 19) ? 14 : 4;
  for (int& value : channels) value = random.Below(4) == 0 ? 0 : random.Below(rate * scale + 1);
}

void WriteLightStamp(LineWriter& out, const Stamp& stamp, int monitor) {
  std::array<int, kChannelCount> channels{};
  const bool day = stamp.hour >= 7 && stamp.hour < 19;
  channels[0] = day;
  channels[1] = day;
  channels[2] = day ? 250 : 0;  // a dimmer level, written as 1 in a light file
  WriteLine(out, stamp, monitor, 0, "Ct", channels);
}

void WriteMonitorStamp(LineWriter& out, Random& random, const Stamp& stamp, const GeneratedMonitor& plan) {
  std::array<int, kChannelCount> channels{};
  FillActivity(random, stamp.hour, channels, 2);
  WriteLine(out, stamp, plan.monitor, 0, "Ct", channels);
  FillActivity(random, stamp.hour, channels, 1);
  WriteLine(out, stamp, plan.monitor, 0, "Pn", channels);
  if (!plan.tubes) return;
  for (int tube = 1; tube <= kChannelCount; ++tube) {
    channels.fill(0);
    // Tube lines are sparse: a few busy beams, the rest zero.
    for (int k = 0; k < 4; ++k) channels[random.Below(kChannelCount)] = random.Below(30);
    WriteLine(out, stamp, plan.monitor, tube, "Ct", channels);
  }
}

// A line whose last channel holds a given text, for the bad lines below.
std::string LineWithLastChannel(const Stamp& stamp, int monitor, char sep, std::string_view last) {
  std::string line = std::to_string(stamp.index) + sep + stamp.date + sep + stamp.time + sep + "1" + sep + "0" + sep +
                     std::to_string(monitor) + sep + "0" + sep + "Ct" + sep + "0" + sep + "0";
  for (int channel = 1; channel < kChannelCount; ++channel) line += std::string(1, sep) + "0";
  return line + sep + std::string(last) + "\r\n";
}

// A few lines the passes must reject or count, at fixed readings of the file.
void WriteBadLines(LineWriter& out, std::int64_t reading, const Stamp& stamp, const Stamp& first, int monitor,
                   char sep) {
  switch (reading) {
    case 20:  // letters in a channel: invalid with verification on, ignored by a save
      out.Raw(LineWithLastChannel(stamp, monitor, sep, "x7"));
      break;
    case 40:  // a line cut short: malformed
      out.Raw(std::to_string(stamp.index) + sep + stamp.date + sep + stamp.time + sep + "1" + sep + "0\r\n");
      break;
    case 60:  // a time stamp earlier than the one before it
      out.Raw(LineWithLastChannel(first, monitor, sep, "3"));
      break;
    case 80:  // an empty line
      out.Raw("\r\n");
      break;
    default:
      break;
  }
}

Stamp MakeStamp(std::int64_t seconds, std::int64_t index, int status) {
  DateTimeTexts texts = SplitSeconds2String(seconds);
  const std::int64_t secondOfDay = ((seconds % 86400) + 86400) % 86400;
  return Stamp{index, std::move(texts.date), std::move(texts.time), static_cast<int>(secondOfDay / 3600), status};
}

}  // namespace

std::int64_t WriteGeneratedMonitor(const std::filesystem::path& folder, const GeneratedMonitor& plan) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen((folder / plan.fileName).c_str(), "wb"));
  if (!file) return -1;
  LineWriter out(file.get(), plan.separator);
  Random random(plan.seed * 1000003ULL + static_cast<std::uint64_t>(plan.monitor));
  for (std::int64_t reading = 0; plan.readings == 0 || reading < plan.readings; ++reading) {
    if (plan.maxBytes != 0 && out.Written() >= plan.maxBytes) break;
    // A disconnection: a short run of readings with status 51 that still carry counts.
    const int status = plan.badLines && reading >= 100 && reading < 106 ? 51 : 1;
    const Stamp stamp = MakeStamp(plan.start + reading * plan.interval, 1000 + reading, status);
    if (plan.light) {
      WriteLightStamp(out, stamp, plan.monitor);
    } else {
      WriteMonitorStamp(out, random, stamp, plan);
    }
    if (plan.badLines) {
      WriteBadLines(out, reading, stamp, MakeStamp(plan.start, 1000, 1), plan.monitor, plan.separator);
    }
    if (!out.Ok()) return -1;
  }
  if (!out.Flush()) return -1;
  return static_cast<std::int64_t>(out.Written());
}
