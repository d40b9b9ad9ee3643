#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// Letter case of ASCII letters only, the same whatever the process locale: the window
// switches the C library's locale, and std::tolower follows it. Bytes outside A-Z and a-z
// compare as they are.

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool AsciiEqualIgnoringCase(char a, char b) { return AsciiLower(a) == AsciiLower(b); }

constexpr bool AsciiEqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiEqualIgnoringCase(x, y); });
}

// Offset of the first occurrence of word in text, letter case ignored; npos when absent.
// An empty word occurs at offset 0.
constexpr std::size_t AsciiFindIgnoringCase(std::string_view text, std::string_view word) {
  const auto found = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                 [](char x, char y) { return AsciiEqualIgnoringCase(x, y); });
  return found == text.end() && !word.empty() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}
