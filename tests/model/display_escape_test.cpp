/*
 * Checks EscapeForDisplay and IsDisplaySafe together. A table of named inputs pins the escaped
 * text for printable ASCII, well-formed UTF-8, control bytes, C1 controls and malformed UTF-8. A
 * sweep over all 256 byte values checks that every escaped result passes IsDisplaySafe.
 */
#include "model/display_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

struct EscapeRow {
  const char* name;
  std::string_view text;
  std::string_view shown;
};

TEST(EscapeForDisplay, EscapesWhatCouldSteerATerminalAndKeepsPrintableText) {
  // Each escaped byte appears as a backslash, x and two lowercase hex digits. A multi-byte
  // sequence that is a control or is malformed is escaped byte by byte, and a backslash already in
  // the input is kept as it is.
  const EscapeRow rows[] = {
      {.name = "plain type", .text = "Ct", .shown = "Ct"},
      {.name = "printable ASCII with a backslash and blanks", .text = "Ct tube \\ ~!", .shown = "Ct tube \\ ~!"},
      {.name = "empty", .text = "", .shown = ""},
      {.name = "UTF-8 letters",
       .text = "\xc2\xb5l \xe2\x82\xac \xf0\x9f\x90\x81",
       .shown = "\xc2\xb5l \xe2\x82\xac \xf0\x9f\x90\x81"},
      {.name = "window title sequence", .text = "Ct\x1b]0;owned\x07", .shown = "Ct\\x1b]0;owned\\x07"},
      {.name = "clear screen", .text = "\x1b[2J", .shown = "\\x1b[2J"},
      {.name = "NUL inside", .text = "Ct\0x"sv, .shown = "Ct\\x00x"},
      {.name = "tab, line feed, carriage return, DEL", .text = "a\tb\nc\rd\x7f", .shown = "a\\x09b\\x0ac\\x0dd\\x7f"},
      {.name = "C1 control in UTF-8 (CSI)",
       .text = "a\xc2\x9b"
               "2J",
       .shown = "a\\xc2\\x9b2J"},
      {.name = "lone 8-bit CSI",
       .text = "a\x9b"
               "2J",
       .shown = "a\\x9b2J"},
      {.name = "sequence cut short at the end", .text = "a\xe2\x82", .shown = "a\\xe2\\x82"},
      {.name = "overlong slash", .text = "\xc0\xaf", .shown = "\\xc0\\xaf"},
      {.name = "surrogate", .text = "\xed\xa0\x80", .shown = "\\xed\\xa0\\x80"},
      {.name = "beyond U+10FFFF", .text = "\xf4\x90\x80\x80", .shown = "\\xf4\\x90\\x80\\x80"},
  };
  for (const EscapeRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(EscapeForDisplay(row.text), row.shown);
    // IsDisplaySafe must be true exactly for the rows whose text comes back unchanged, so the
    // checker and the escaper agree.
    EXPECT_EQ(IsDisplaySafe(row.text), row.text == row.shown);
  }
}

// Whatever the bytes, what is shown holds only printable ASCII or well-formed UTF-8.
TEST(EscapeForDisplay, EveryByteComesOutShowable) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    // The byte sits between two printable letters, so it is judged in the middle of a text.
    const std::string text = "x" + std::string(1, static_cast<char>(byte)) + "y";
    const std::string shown = EscapeForDisplay(text);
    EXPECT_TRUE(IsDisplaySafe(shown)) << shown;
    // Only bytes 0x20 through 0x7e come back as themselves; a lone byte of 0x80 or above is never
    // well-formed UTF-8, so it is escaped too.
    EXPECT_EQ(shown == text, byte >= 0x20 && byte < 0x7f);
  }
}

}  // namespace
