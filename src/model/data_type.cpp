#include "model/data_type.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "model/ascii_case.h"

namespace {

constexpr std::string_view kKeyFill = "12345678";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Collects at most 8 bytes from the pieces appended to it.
class KeyBytes {
 public:
  void Put(std::string_view piece) {
    const std::size_t count = std::min(piece.size(), bytes_.size() - size_);
    std::memcpy(bytes_.data() + size_, piece.data(), count);
    size_ += count;
  }
  // The bytes put, then zero bytes.
  std::uint64_t Key() const {
    std::uint64_t key = 0;
    std::memcpy(&key, bytes_.data(), bytes_.size());
    return key;
  }
  // The bytes put, then the bytes of the fill text.
  std::uint64_t FilledKey() {
    Put(kKeyFill);
    return Key();
  }

 private:
  std::array<char, 8> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string MonitorDataType(std::string_view column8, std::int64_t tubeNumber, bool withTubeSuffix) {
  std::string type(Column8Type(column8));
  // The suffix goes on before trimming, so blanks after the type text stay inside it.
  if (withTubeSuffix && tubeNumber > 0) type += kTubeSuffix;
  return std::string(TrimBlanks(type));
}

TypeListKey TypeListKeyOfText(std::string_view typeText) {
  KeyBytes bytes;
  bytes.Put(typeText);
  return bytes.FilledKey();
}

TypeListKey TypeListKeyOfLine(std::string_view column8, std::int64_t tubeNumber) {
  const std::string_view type = Column8Type(column8);
  const std::string_view trimmed = TrimBlanks(type);
  KeyBytes bytes;
  if (tubeNumber <= 0) {
    bytes.Put(trimmed);
  } else if (trimmed.empty()) {
    // All blanks: the blank in front of "tube" is trimmed away as well.
    bytes.Put(kTubeSuffix.substr(1));
  } else {
    // The suffix is appended before trimming, so blanks at the end of column 8 stay inside.
    bytes.Put(type.substr(static_cast<std::size_t>(trimmed.data() - type.data())));
    bytes.Put(kTubeSuffix);
  }
  return bytes.FilledKey();
}

TypeKey TypeKeyOfText(std::string_view typeText) {
  KeyBytes bytes;
  bytes.Put(TrimBlanks(typeText));
  return bytes.Key();
}

TypeKey TypeKeyOfLine(std::string_view column8) { return TypeKeyOfText(Column8Type(column8)); }

bool NamesTubes(std::string_view type) { return AsciiFindIgnoringCase(type, "tube") != std::string_view::npos; }

std::string WithoutTubeWord(std::string_view type) {
  std::string text(type);
  if (const std::size_t tube = AsciiFindIgnoringCase(text, "tube"); tube != std::string::npos) text.erase(tube, 4);
  return std::string(TrimBlanks(text));
}
