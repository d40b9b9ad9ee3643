#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The data type of a line is column 8, where exactly "0" reads as "Ct". The scan appends
// the tube suffix to the type of a line of one tube. Types are compared through one of two
// 8-byte keys, formed differently for two different questions, so neither stands in for
// the other:
//   TypeListKey: are two texts one type in the scan's list? The first 8 bytes of the text
//                followed by "12345678" ("Ct" keys as "Ct123456").
//   TypeKey:     is a line's type a chosen output type of the save? The text trimmed of
//                blanks and cut to 8 bytes, followed by zero bytes.

// What the scan appends to the type of a line with a tube number above 0.
inline constexpr std::string_view kTubeSuffix = " tube";

// Column 8 as a type text, blanks kept: exactly "0" reads as "Ct".
inline std::string_view Column8Type(std::string_view column8) {
  return column8 == "0" ? std::string_view("Ct") : column8;
}

// Column 8 of a line as a data type: Column8Type; with the tube suffix asked for and a tube
// number above 0, the suffix is appended; then blanks at both ends are removed.
std::string MonitorDataType(std::string_view column8, std::int64_t tubeNumber, bool withTubeSuffix);

using TypeListKey = std::uint64_t;

// The scan's key of a type text. Two texts with equal keys are one type.
TypeListKey TypeListKeyOfText(std::string_view typeText);

// The scan's key of a line's type with the tube suffix, computed from column 8 and the tube
// number without building the type text. Equals
// TypeListKeyOfText(MonitorDataType(column8, tubeNumber, true)).
TypeListKey TypeListKeyOfLine(std::string_view column8, std::int64_t tubeNumber);

using TypeKey = std::uint64_t;

// The save's key of a type text. A line matches a chosen type when their keys are equal.
TypeKey TypeKeyOfText(std::string_view typeText);

// The save's key of a line's type: TypeKeyOfText(Column8Type(column8)), no tube suffix.
TypeKey TypeKeyOfLine(std::string_view column8);

// Blanks (space, tab) removed at both ends.
std::string_view TrimBlanks(std::string_view text);

// Whether a chosen type asks for tube files: it holds "tube" in any letter case.
bool NamesTubes(std::string_view type);

// The type a tube choice names for the whole monitor: the first "tube" (any letter case)
// removed, then blanks at both ends ("Ct tube" gives "Ct").
std::string WithoutTubeWord(std::string_view type);
