#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/data_type.h"
#include "model/spelling_memo.h"

// The data types met by the scan, each once, in order of first appearance. Types are
// appended to the list given (the run state's OutputTypes), which must outlive this object.
// A type already present costs a few key comparisons and no allocation; a file with very
// many types switches to a hashed lookup, so that it cannot make the scan quadratic.
class ScanTypeList {
 public:
  explicit ScanTypeList(std::vector<std::string>& types) : types_(types) {}

  // Adds the line's type (column 8 with the tube suffix) unless a type of the same key is
  // already listed.
  void Offer(std::string_view column8, std::int64_t tubeNumber);

  // Adds the types of another list (one monitor's, in its order) that are not yet listed.
  // Merging the monitors' lists in monitor order gives the order of one list offered
  // every line of every monitor in turn.
  void Merge(const std::vector<std::string>& types);

 private:
  // Records the key; false when it was recorded before.
  bool AddKey(TypeListKey key);

  std::vector<std::string>& types_;
  static constexpr std::size_t kLinearKeys = 32;

  std::vector<TypeListKey> keys_;             // the first kLinearKeys keys
  std::unordered_set<TypeListKey> moreKeys_;  // every key, once there are more

  // The last few column 8 spellings offered, with whether their tube number was above 0
  // (all that a line's key depends on): one offered before is listed already.
  SpellingMemo<bool> offered_;
};
