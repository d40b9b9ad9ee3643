#include "model/display_escape.h"

#include <cstddef>
#include <cstdint>

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the printable character that starts at text[at]: 1 for printable ASCII, 2
// to 4 for a well-formed UTF-8 sequence of a character outside U+0080..U+009F (no overlong
// form, no surrogate, nothing above U+10FFFF); 0 when the byte there must be escaped.
std::size_t PrintableLength(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte >= 0x20 && byte < 0x7F) return 1;
  std::size_t length = 0;
  std::uint32_t lowest = 0;
  if (byte >= 0xC2 && byte <= 0xDF) {
    length = 2;
    lowest = 0xA0;  // U+0080..U+009F are the C1 controls
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    length = 3;
    lowest = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  std::uint32_t codePoint = byte & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if (!IsContinuation(next)) return 0;
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  return codePoint >= lowest && codePoint <= 0x10FFFF && !surrogate ? length : 0;
}

}  // namespace

std::string EscapeForDisplay(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = PrintableLength(text, at); length > 0) {
      shown.append(text.substr(at, length));
      at += length;
      continue;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0xF];
    ++at;
  }
  return shown;
}

bool IsDisplaySafe(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = PrintableLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}
