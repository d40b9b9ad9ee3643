#include "scan/scan_type_list.h"

#include <algorithm>

bool ScanTypeList::AddKey(TypeListKey key) {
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
  const bool memorable = column8.size() <= kSpellingBytes;
  const bool tube = tubeNumber > 0;
  const std::uint64_t word = memorable ? SpellingWord(column8) : 0;
  if (memorable) {
    for (const Spelling& known : offered_) {
      if (known.size == column8.size() && known.word == word && known.tube == tube) return;
    }
  }
  if (AddKey(TypeListKeyOfLine(column8, tubeNumber))) {
    types_.push_back(MonitorDataType(column8, tubeNumber, true));
  }
  if (memorable) {
    offered_[nextOffered_] = {word, column8.size(), tube};
    nextOffered_ = (nextOffered_ + 1) % offered_.size();
  }
}

void ScanTypeList::Merge(const std::vector<std::string>& types) {
  for (const std::string& type : types) {
    if (AddKey(TypeListKeyOfText(type))) types_.push_back(type);
  }
}
