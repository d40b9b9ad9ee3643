#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "model/line_reader.h"
#include "model/monitor_line.h"
#include "run/pass_signals.h"
#include "save/chosen_lines.h"
#include "scan/file_scan.h"

// The chosen lines of a monitor file read once for two kinds of work: every line goes to the
// scan's judge, with verification, as ScanMonitorFile hands it over (the afterScanLine hook
// and the cancel poll after each); the lines valid for the save whose type is chosen go on
// to the caller. A line valid for the save is judged from its save parse, which holds all
// that the scan's rules read; any other line is parsed again by those rules.
class JudgedChosenLines final : public ChosenLines {
 public:
  // Everything given must outlive the lines; the reader is open.
  JudgedChosenLines(LineReader& reader, const std::vector<TypeKey>& keys, FileLineJudge& judge,
                    const PassSignals& passSignals, int monitor)
      : reader_(reader), places_(keys), judge_(judge), signals_(passSignals), monitor_(monitor) {}

  // No line is handed over once the cancel was seen.
  bool Next(SaveLine& line, int& place, std::int64_t& ignored) override;
  const LineReader& Reader() const override { return reader_; }

  // Judges the lines still unread, to the file's end, and gives the scan's end: fine when
  // the file was read to its end or the cancel was seen; else which file failed and why.
  Status JudgeRest();

 private:
  // Judges one line; true when it is a chosen line, which then is in line.
  bool Take(std::string_view text, SaveLine& line, int& place, std::int64_t& ignored);

  LineReader& reader_;
  ChosenTypePlaces places_;
  FileLineJudge& judge_;
  const PassSignals& signals_;
  const int monitor_;
  SaveLineCuts cuts_;
  MonitorReading reading_;
  bool lineRead_ = false;  // a line was read: the end is tested before the next
  bool ended_ = false;
};
