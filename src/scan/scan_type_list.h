#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The comparison key of a data type text: its first 8 bytes followed by "12345678", cut to
// 8 bytes ("Ct" keys as "Ct123456"). Two types with equal keys are one type.
std::uint64_t ScanTypeKeyOfText(std::string_view typeText);

// The key of a line's data type with the tube suffix, computed from column 8 and the tube
// number without building the type text. Equals ScanTypeKeyOfText(MonitorDataType(column8,
// tubeNumber, true)).
std::uint64_t ScanTypeKey(std::string_view column8, std::int64_t tubeNumber);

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
  bool AddKey(std::uint64_t key);

  std::vector<std::string>& types_;
  static constexpr std::size_t kLinearKeys = 32;

  std::vector<std::uint64_t> keys_;             // the first kLinearKeys keys
  std::unordered_set<std::uint64_t> moreKeys_;  // every key, once there are more
};
