#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zfstest {

// A monitor line of 42 columns: head holds columns 1 to 10 (index, date, time, status, ...,
// type in column 8), channel k holds channels[k], and channels not given hold 0. No line end.
std::string MonitorLine(const std::vector<std::string>& head, const std::map<int, long long>& channels = {},
                        char separator = '\t');

// Every channel 1 to 32 holding value, for MonitorLine.
std::map<int, long long> EveryChannel(long long value);

// A well-formed monitor line: index 1, 12 Mar 15 08:30:00, status 1, tube 0, type Ct,
// channel k holding 10 * k. The given columns (1-based) are replaced.
std::string TestLine(std::initializer_list<std::pair<int, std::string>> replaced = {}, char separator = '\t');

// Field texts of every shape the line parser tells apart: empty, one to many digits,
// leading zeros, past 64 bits, signs, points, separators of times and dates, blanks,
// control and high bytes.
std::vector<std::string> FieldShapes();

// The fields of a line split at separator, without a CR that ends the line. An empty last
// field is not counted, as a reader of the written files sees it.
std::vector<std::string> SplitFields(std::string line, char separator = '\t');

}  // namespace zfstest
