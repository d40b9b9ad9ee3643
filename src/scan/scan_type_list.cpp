#include "scan/scan_type_list.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "model/data_type.h"

namespace {

constexpr std::string_view kKeyFill = "12345678";
constexpr std::string_view kTubeSuffix = " tube";

// Collects at most 8 bytes from the pieces appended to it.
class KeyBytes {
 public:
  void Put(std::string_view piece) {
    const std::size_t count = std::min(piece.size(), bytes_.size() - size_);
    std::memcpy(bytes_.data() + size_, piece.data(), count);
    size_ += count;
  }
  std::uint64_t Key() {
    Put(kKeyFill);
    std::uint64_t key = 0;
    std::memcpy(&key, bytes_.data(), bytes_.size());
    return key;
  }

 private:
  std::array<char, 8> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace

std::uint64_t ScanTypeKeyOfText(std::string_view typeText) {
  KeyBytes bytes;
  bytes.Put(typeText);
  return bytes.Key();
}

std::uint64_t ScanTypeKey(std::string_view column8, std::int64_t tubeNumber) {
  const std::string_view type = column8 == "0" ? std::string_view("Ct") : column8;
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
  return bytes.Key();
}

bool ScanTypeList::AddKey(std::uint64_t key) {
  if (moreKeys_.empty()) {
    if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) {
      return false;
    }
    if (keys_.size() < kLinearKeys) {
      keys_.push_back(key);
    } else {
      moreKeys_.insert(keys_.begin(), keys_.end());
      moreKeys_.insert(key);
    }
    return true;
  }
  return moreKeys_.insert(key).second;
}

void ScanTypeList::Offer(std::string_view column8, std::int64_t tubeNumber) {
  if (AddKey(ScanTypeKey(column8, tubeNumber))) {
    types_.push_back(MonitorDataType(column8, tubeNumber, true));
  }
}

void ScanTypeList::Merge(const std::vector<std::string>& types) {
  for (const std::string& type : types) {
    if (AddKey(ScanTypeKeyOfText(type))) types_.push_back(type);
  }
}
