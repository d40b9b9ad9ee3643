// Random and hostile input: the one-pass parser must agree with the plain field functions,
// and the block reader with a simple splitter, whatever the bytes (run under ASan/UBSan).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/line_reader.h"
#include "model/monitor_line.h"
#include "model/number_field.h"
#include "model/time_texts.h"
#include "support/files.h"
#include "support/random.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using zfstest::Random;

// Mostly number-like bytes, with the separators and some binary ones mixed in.
std::string RandomField(Random& random) {
  // Long fields now and then, so the eight-byte steps meet every kind of end.
  static const std::string kBytes = std::string("0123456789012345678901234567890123456789+-.:  ,aZ\xff\x80", 52) +
                                    std::string(1, '\0');
  std::string field;
  const std::size_t length = random.Below(8) == 0 ? random.Below(40) : random.Below(5);
  for (std::size_t i = 0; i < length; ++i) field += kBytes[random.Below(kBytes.size())];
  return field;
}

std::string RandomLine(Random& random) {
  const char separator = random.Below(2) == 0 ? '\t' : ',';
  const std::size_t fields = 40 + random.Below(5);  // 40..44, so many lines are malformed
  std::string line = RandomField(random);
  for (std::size_t i = 1; i < fields; ++i) line += separator + RandomField(random);
  if (random.Below(10) == 0) line.insert(random.Below(line.size() + 1), 1, random.Below(2) ? '\t' : ',');
  return line;
}

// The number rules written the plain way, as an independent check of the fast scanner.
bool ReferenceNumeric(std::string_view text) {
  std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  const std::size_t fraction = ++i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i > fraction && i == text.size();
}

std::int64_t ReferenceValue(std::string_view text) {
  std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  const bool negative = i == 1 && text[0] == '-';
  unsigned long long magnitude = 0;
  bool over = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    over = over || __builtin_mul_overflow(magnitude, 10ULL, &magnitude) ||
           __builtin_add_overflow(magnitude, static_cast<unsigned long long>(text[i] - '0'), &magnitude);
  }
  constexpr unsigned long long kMinMagnitude = 9223372036854775808ULL;
  if (negative) {
    return over || magnitude >= kMinMagnitude ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
  }
  return over || magnitude > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(magnitude);
}

TEST(BadInput, TheFastNumberScannerAgreesWithThePlainRules) {
  Random random(99);
  const std::string bytes = "0123456789012345678901234567890123456789.-+x \t";
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    const std::size_t length = random.Below(30);
    for (std::size_t k = 0; k < length; ++k) text += bytes[random.Below(bytes.size())];
    SCOPED_TRACE(text);
    ASSERT_EQ(IsNumeric(text), ReferenceNumeric(text));
    ASSERT_EQ(FieldValue(text), ReferenceValue(text));
  }
}

std::int64_t ExpectedSeconds(std::string_view date, std::string_view time) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(Date2Seconds(date), TimeTextSeconds(time), &sum))
    return TimeTextSeconds(time) < 0 ? INT64_MIN : INT64_MAX;
  return sum;
}

TEST(BadInput, TheOnePassParserAgreesWithTheFieldFunctions) {
  Random random(20240506);
  int wellFormed = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomLine(random);
    SCOPED_TRACE(text);
    DateMemo memo;
    const MonitorReading line = ParseMonitorLine(text, i, memo);
    if (line.Malformed) continue;
    ++wellFormed;
    std::string joined(line.Fields[0]);
    const char separator = text[line.Fields[0].size()];
    for (int column = 1; column < kColumnCount; ++column) joined += separator + std::string(line.Fields[column]);
    ASSERT_EQ(joined, text);
    for (int column = 0; column < kColumnCount; ++column) {
      const bool textColumn = column == 1 || column == 2 || column == 7;
      ASSERT_EQ(line.NumericOk[column], ReferenceNumeric(line.Fields[column])) << "column " << column + 1;
      ASSERT_EQ(line.Values[column], textColumn ? 0 : ReferenceValue(line.Fields[column])) << "column " << column + 1;
    }
    ASSERT_EQ(line.Status, ReferenceValue(line.Fields[3]));
    ASSERT_EQ(line.TubeNumber, ReferenceNumeric(line.Fields[6]) ? ReferenceValue(line.Fields[6]) : 0);
    ASSERT_EQ(line.Seconds, ExpectedSeconds(line.DateText, line.TimeText));
  }
  EXPECT_GT(wellFormed, 2000);  // the generator reaches the well-formed path often
}

// Lines as a plain reading of the bytes gives them: CR, LF or CR LF end a line.
std::vector<std::string> SimpleLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      lines.push_back(current);
      current.clear();
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += bytes[i];
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

TEST(BadInput, TheBlockReaderAgreesWithASimpleSplitterOnRandomBytes) {
  Random random(7);
  std::string bytes;
  // Over two blocks, so lines and CR LF pairs straddle block ends at random places.
  while (bytes.size() < 2 * LineReader::kBlockBytes + 1000) {
    const std::size_t pick = random.Below(100);
    if (pick < 3) bytes += '\r';
    else if (pick < 6) bytes += '\n';
    else if (pick < 8) bytes += "\r\n";
    else if (pick == 8) bytes += '\0';
    else bytes += static_cast<char>(random.Next());
  }
  // Make a CR LF straddle the first block end for certain.
  bytes[LineReader::kBlockBytes - 1] = '\r';
  bytes[LineReader::kBlockBytes] = '\n';
  const zfstest::TempFolder folder("random-bytes");
  const fs::path path = folder.Path() / "Monitor1.txt";
  zfstest::WriteFile(path, bytes);

  LineReader reader;
  ASSERT_TRUE(reader.Open(path).IsOk());
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.ReadLine(line)) lines.emplace_back(line);
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.BytesRead(), bytes.size());
  const std::vector<std::string> expected = SimpleLines(bytes);
  ASSERT_EQ(lines.size(), expected.size());
  EXPECT_TRUE(lines == expected);
}

}  // namespace
