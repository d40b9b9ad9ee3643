/*
 * Turns a palette image into PNG bytes through libpng's simplified write interface, checking first
 * that the image is well formed, and appends PNG bytes to a page as a base64 data URI.
 */
#include "report/png_image.h"

#include <png.h>

#include <new>
#include <stdexcept>

#include "report/base64_text.h"

namespace {

// Checking here means a badly made image throws std::invalid_argument before libpng reads its
// pixels or palette.
void CheckImage(const PaletteImage& image) {
  if (image.width <= 0 || image.height <= 0 || image.palette.empty() || image.palette.size() > 256) {
    throw std::invalid_argument("PNG image without a size or with a palette of " +
                                std::to_string(image.palette.size()) + " colours");
  }
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    throw std::invalid_argument("PNG image whose pixels do not fill it");
  }
  for (const std::uint8_t index : image.pixels) {
    if (index >= image.palette.size()) throw std::invalid_argument("PNG pixel outside the palette");
  }
}

}  // namespace

std::string EncodePng(const PaletteImage& image) {
  CheckImage(image);
  // The palette as the simplified API takes it: RGB bytes, one entry after another.
  std::vector<std::uint8_t> colours;
  colours.reserve(image.palette.size() * 3);
  for (const std::uint32_t rgb : image.palette) {
    colours.push_back(static_cast<std::uint8_t>(rgb >> 16));
    colours.push_back(static_cast<std::uint8_t>(rgb >> 8));
    colours.push_back(static_cast<std::uint8_t>(rgb));
  }
  // The simplified interface needs the struct zeroed and its version set before use.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(image.palette.size());
  // Written once into room for the largest file such an image can make.
  png_alloc_size_t bytes = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::string file(bytes, '\0');
  // A row stride of 0 means rows are packed, one index byte per pixel, width bytes per row.
  if (!png_image_write_to_memory(&png, file.data(), &bytes, 0, image.pixels.data(), 0, colours.data())) {
    // The message is copied first, because it is stored in png, which png_image_free releases.
    const std::string message = png.message;
    png_image_free(&png);
    // libpng reports failure only as text, so a message that mentions memory is turned into
    // std::bad_alloc.
    if (message.find("memory") != std::string::npos) throw std::bad_alloc();
    throw std::invalid_argument("PNG: " + message);
  }
  file.resize(bytes);
  return file;
}

void AppendPngDataUri(std::string& page, const std::string& png) {
  page += "data:image/png;base64,";
  AppendBase64(page, png);
}
