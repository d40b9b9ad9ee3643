#include "model/data_type.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kTubeSuffix = " tube";
constexpr std::string_view kFiller = "12345678";
constexpr std::size_t kTypeKeyBytes = 8;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Byte i of the text followed by the filler.
char FilledByte(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : kFiller[i - text.size()]; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string MonitorDataType(std::string_view column8, std::int64_t tubeNumber, bool withTubeSuffix) {
  std::string type(column8 == "0" ? std::string_view("Ct") : column8);
  // The suffix goes on before trimming, so blanks after the type text stay inside it.
  if (withTubeSuffix && tubeNumber > 0) type += kTubeSuffix;
  return std::string(TrimBlanks(type));
}

bool SameMonitorDataType(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < kFiller.size(); ++i) {
    if (FilledByte(a, i) != FilledByte(b, i)) return false;
  }
  return true;
}

TypeKey MakeTypeKey(std::string_view typeText) {
  const std::string_view trimmed = TrimBlanks(typeText);
  char bytes[kTypeKeyBytes] = {};
  std::memcpy(bytes, trimmed.data(), std::min(trimmed.size(), kTypeKeyBytes));
  TypeKey key = 0;
  std::memcpy(&key, bytes, kTypeKeyBytes);
  return key;
}
