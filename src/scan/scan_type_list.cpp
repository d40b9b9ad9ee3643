/*
 * Records each data type once, in the order first met. Offer skips a column 8 spelling offered
 * recently with the same tube state. AddKey then decides by key whether the type is new, and Merge
 * applies the same key test to a whole list from another monitor.
 */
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
      // The 33rd distinct key moves all 32 listed keys into the set along with it. From then on
      // only the set is consulted, because moreKeys_ is no longer empty.
      moreKeys_.insert(keys_.begin(), keys_.end());
      moreKeys_.insert(key);
    }
    return true;
  }
  return moreKeys_.insert(key).second;
}

void ScanTypeList::Offer(std::string_view column8, std::int64_t tubeNumber) {
  const bool tube = tubeNumber > 0;
  if (offered_.Find(column8, [tube](bool keptTube) { return keptTube == tube; }) != nullptr) return;
  if (AddKey(TypeListKeyOfLine(column8, tubeNumber))) {
    types_.push_back(MonitorDataType(column8, tubeNumber, true));
  }
  offered_.Keep(column8, tube);
}

void ScanTypeList::Merge(const std::vector<std::string>& types) {
  for (const std::string& type : types) {
    if (AddKey(TypeListKeyOfText(type))) types_.push_back(type);
  }
}
