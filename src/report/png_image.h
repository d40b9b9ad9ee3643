#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A picture of palette indexes, one byte per pixel, rows top to bottom.
struct PaletteImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;    // width * height indexes into palette
  std::vector<std::uint32_t> palette;  // 0xRRGGBB by index, at most 256 entries
};

// The PNG file of an image (8-bit palette form, through libpng). Throws std::bad_alloc when
// memory runs out and std::invalid_argument for an image that is not well made (a size of 0,
// pixels that do not fill it, an index outside the palette, more than 256 colours).
std::string EncodePng(const PaletteImage& image);

// Appends "data:image/png;base64,..." of a PNG file: a URI a page can hold inline.
void AppendPngDataUri(std::string& page, const std::string& png);
