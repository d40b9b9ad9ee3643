#pragma once

// Reading the pictures of a report page back in tests: base64 decoded, the PNG read through
// libpng into RGB, and a panel's cells named by the class of their colour.
#include <png.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "page_markup.h"
#include "report/colour_scale.h"

namespace reporttest {

// The bytes of a base64 text; stops at the first character outside the alphabet.
inline std::string DecodeBase64(std::string_view text) {
  std::string bytes;
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    else if (c >= '0' && c <= '9') value = c - '0' + 52;
    else if (c == '+') value = 62;
    else if (c == '/') value = 63;
    if (value < 0) break;
    group = group << 6 | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((group >> bits) & 0xff);
    }
  }
  return bytes;
}

// A PNG file read as 0xRRGGBB pixels, rows top to bottom; width 0 when libpng refuses it.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }
};

inline RgbPicture ReadPng(const std::string& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return {};
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) return {};
  RgbPicture picture;
  picture.width = static_cast<int>(png.width);
  picture.height = static_cast<int>(png.height);
  for (std::size_t at = 0; at + 2 < bytes.size(); at += 3) {
    picture.pixels.push_back(std::uint32_t{bytes[at]} << 16 | std::uint32_t{bytes[at + 1]} << 8 | bytes[at + 2]);
  }
  return picture;
}

// The PNG of the first data: URI after `after` in text.
inline std::string PngAfter(const std::string& text, const std::string& after) {
  const std::size_t at = text.find(after);
  if (at == std::string::npos) return {};
  return DecodeBase64(Between(text, "href=\"data:image/png;base64,", "\"", at));
}

// The class of every cell of a panel's picture ("a0".."a15", "gap"), by (row, column); a
// colour of neither is "?".
inline CellClasses DecodeCellPicture(const std::string& panel) {
  const RgbPicture picture = ReadPng(PngAfter(panel, "<image class=\"cells\""));
  CellClasses cells;
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      const std::uint32_t rgb = picture.At(column, row);
      std::string cls = rgb == kNoReadingsRgb ? "gap" : "?";
      for (int level = 0; level < kActivityLevels; ++level) {
        if (rgb == ActivityLevelRgb(level)) cls = "a" + std::to_string(level);
      }
      cells[{row, column}] = cls;
    }
  }
  return cells;
}

}  // namespace reporttest
