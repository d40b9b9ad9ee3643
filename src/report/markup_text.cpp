/*
 * Escapes text for a markup page one byte or one UTF-8 sequence at a time. Bytes below 0x80 are
 * escaped or replaced by the switch, and a byte of 0x80 or above is checked as the lead of a
 * sequence, which is copied whole when valid. MarkupText does the same into a fresh string.
 */
#include "report/markup_text.h"

namespace {

constexpr std::string_view kReplacement = "&#xFFFD;";

// The length of the valid UTF-8 sequence at text[at], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  // 0xc0 and 0xc1 are left out because they could only start overlong two-byte forms; a lone
  // continuation byte (0x80..0xbf) also lands in the else branch.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong forms
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is not valid.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
  }
  // U+FFFE and U+FFFF are well-formed UTF-8 but not XML characters.
  if (length == 3 && lead == 0xef && byte(at + 1) == 0xbf && byte(at + 2) >= 0xbe) return 0;  // U+FFFE, U+FFFF
  return length;
}

}  // namespace

void AppendMarkupText(std::string& page, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text, at);
      if (length == 0) {
        page += kReplacement;
        // Only the lead byte is skipped, so for "\xe2\x28" one replacement is written and '(' is
        // then read as plain ASCII.
        ++at;
      } else {
        page.append(text.substr(at, length));
        at += length;
      }
      continue;
    }
    switch (c) {
      case '&':
        page += "&amp;";
        break;
      case '<':
        page += "&lt;";
        break;
      case '>':
        page += "&gt;";
        break;
      case '"':
        page += "&quot;";
        break;
      case '\'':
        page += "&#39;";
        break;
      case '\t':
      case '\n':
      case '\r':
        page += static_cast<char>(c);
        break;
      default:
        if (c < 0x20 || c == 0x7f) page += kReplacement;
        else page += static_cast<char>(c);
    }
    ++at;
  }
}

std::string MarkupText(std::string_view text) {
  std::string page;
  AppendMarkupText(page, text);
  return page;
}
