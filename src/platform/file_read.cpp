/*
 * Reads a byte range through InputFile, which refuses anything but a regular file; bytes shrinks
 * to what was actually read.
 */
#include "platform/file_read.h"

#include "platform/input_file.h"

bool ReadFileRange(const std::filesystem::path& file, std::uint64_t offset, std::size_t count, std::string& bytes,
                   std::uint64_t& size) {
  bytes.clear();
  InputFile input;
  if (!input.Open(file).IsOk()) return false;
  size = input.LookAtOpen().size;
  bytes.resize(count);
  bytes.resize(input.ReadAt(offset, bytes.data(), count));
  return true;
}
