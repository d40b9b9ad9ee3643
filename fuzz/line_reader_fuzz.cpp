// The block line reader on arbitrary bytes written to a file: it must give the lines a
// plain byte-by-byte splitter gives (ends CR, LF or CR LF; no empty line after the last
// end), tell the end of the file as the scan asks for it, and count every byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "model/line_reader.h"

namespace {

std::vector<std::string> PlainLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string current;
  bool open = false;  // bytes seen since the last line end
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += c;
      open = true;
    }
  }
  if (open) lines.push_back(current);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  const std::filesystem::path path = fuzz::ScratchFolder() / "Monitor1.txt";
  fuzz::WriteBytes(path, bytes);
  const std::vector<std::string> expected = PlainLines(bytes);

  // One reader for every input, as a pass reuses its buffer from file to file.
  static LineReader reader;
  FUZZ_CHECK(reader.Open(path).IsOk());
  std::vector<std::string> lines;
  // The scan's road: read one line, then ask for the end.
  do {
    std::string_view line;
    if (!reader.ReadLine(line)) {
      FUZZ_CHECK(!reader.Failed());
      FUZZ_CHECK(line.empty());
      break;
    }
    lines.emplace_back(line);
  } while (!reader.AtEnd());
  std::string_view after;
  FUZZ_CHECK(!reader.ReadLine(after) && after.empty());
  FUZZ_CHECK(!reader.Failed());
  FUZZ_CHECK(reader.BytesRead() == bytes.size());
  FUZZ_CHECK(lines == expected);
  reader.Close();
  return 0;
}
