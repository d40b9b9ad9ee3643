#include "report/file_glance.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/input_file.h"
#include "run/monitor_report.h"
#include "scan/scan_type_list.h"

namespace {

constexpr std::size_t kGlanceBytes = 64 << 10;

// Judges the lines of bytes (ended by CR, LF or both, as the line reader ends them; empty
// lines tell nothing of a span and are left out), leaving out the first one (a line cut by
// the start of the look) and the last one (cut by its end) when asked.
void JudgeLines(std::string_view bytes, bool cutFirst, bool cutLast, FileLineJudge& judge) {
  std::size_t begin = 0;
  bool first = true;
  while (begin < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", begin);
    if (end == std::string_view::npos && cutLast) return;
    const std::string_view line = bytes.substr(begin,
                                               end == std::string_view::npos ? std::string_view::npos : end - begin);
    if (!line.empty() && !(first && cutFirst)) judge.Text(line, true);
    first = false;
    if (end == std::string_view::npos) return;
    begin = end + 1;
  }
}

// Judges the lines of count bytes from offset into totals (and types).
void JudgeBytes(const InputFile& input, std::uint64_t offset, std::size_t count, bool cutFirst, bool cutLast,
                FileScanTotals& totals, std::vector<std::string>& types) {
  std::string bytes(count, '\0');
  bytes.resize(input.ReadAt(offset, bytes.data(), bytes.size()));
  ScanTypeList typeList(types);
  MonitorReport report(0);
  FileLineJudge judge(typeList, report, totals);
  JudgeLines(bytes, cutFirst, cutLast, judge);
}

}  // namespace

FileGlance GlanceAtFile(const std::filesystem::path& file) {
  FileGlance glance;
  InputFile input;
  if (!input.Open(file).IsOk()) return glance;
  const std::uint64_t size = input.LookAtOpen().size;
  if (size <= 2 * kGlanceBytes) {
    JudgeBytes(input, 0, static_cast<std::size_t>(size), false, false, glance.totals, glance.types);
    return glance;
  }
  FileScanTotals head;
  JudgeBytes(input, 0, kGlanceBytes, false, true, head, glance.types);
  FileScanTotals tail;
  std::vector<std::string> tailTypes;
  JudgeBytes(input, size - kGlanceBytes, kGlanceBytes, true, false, tail, tailTypes);
  glance.totals = head;
  glance.totals.readings = head.readings + tail.readings;  // at least those seen
  if (tail.readings > 0) {
    glance.totals.earliest = std::min(head.earliest, tail.earliest);
    glance.totals.latest = std::max(head.latest, tail.latest);
  }
  const std::int64_t headSpan = head.latest - head.earliest;
  if (head.readings > 1 && headSpan > 0 && glance.totals.latest > glance.totals.earliest) {
    const double spacing = static_cast<double>(headSpan) / static_cast<double>(head.readings - 1);
    const double span = static_cast<double>(glance.totals.latest - glance.totals.earliest);
    glance.totals.readings = 1 + static_cast<std::int64_t>(span / spacing + 0.5);
  }
  return glance;
}
