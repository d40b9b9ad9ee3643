#include "model/byte_tricks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "model/line_split.h"
#include "model/parse_forms.h"
#include "support/each_parse_form.h"
#include "support/random.h"

namespace {

// The tests below that depend on the form run once per parse form; those of the form-free
// tricks (bit counts, digits) once.
class ByteTricksByForm : public zfstest::EachParseForm {};
INSTANTIATE_TEST_SUITE_P(Forms, ByteTricksByForm, testing::ValuesIn(kParseForms), zfstest::ParseFormTestName);

// Calls check with the 16-byte tricks of the test's form (an empty type with static functions).
template <typename Check>
void WithFormTricks(Check check) {
  byte_tricks::WithTricks(ActiveForm(), check);
}

using Block = std::array<char, 16>;

// Bit i set when block[i] satisfies the test, byte by byte: the reference for the masks.
template <typename Test>
std::uint32_t MaskByBytes(const Block& block, Test test) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= std::uint32_t{test(block[i])} << i;
  return bits;
}

// Every pattern of separators over the 16 positions (the other bytes vary with the
// pattern), and every byte value at every position among other bytes of every value: the
// inputs the masks are checked on.
template <typename Check>
void ForEachBlock(char separator, Check check) {
  Block block{};
  for (std::uint32_t pattern = 0; pattern < (1u << 16); ++pattern) {
    for (int i = 0; i < 16; ++i) {
      block[i] = (pattern >> i) & 1 ? separator : static_cast<char>('0' + (pattern + i) % 75);
    }
    check(block);
  }
  for (int position = 0; position < 16; ++position) {
    for (int value = 0; value < 256; ++value) {
      for (int other = 0; other < 256; other += 15) {
        block.fill(static_cast<char>(other));
        block[position] = static_cast<char>(value);
        check(block);
      }
    }
  }
}

TEST_P(ByteTricksByForm, ByteMaskMarksExactlyTheBytesEqualToTheValue) {
  WithFormTricks([](auto tricks) {
    for (const char separator : {'\t', ',', '\0', '\x80', '\xff'}) {
      SCOPED_TRACE(static_cast<int>(separator));
      int failures = 0;
      ForEachBlock(separator, [&](const Block& block) {
        const std::uint32_t expected = MaskByBytes(block, [&](char c) { return c == separator; });
        failures += tricks.ByteMask16(block.data(), separator) != expected;
      });
      EXPECT_EQ(failures, 0);
    }
  });
}

TEST_P(ByteTricksByForm, LineEndMaskMarksExactlyCarriageReturnsAndLineFeeds) {
  WithFormTricks([](auto tricks) {
    int failures = 0;
    for (const char end : {'\r', '\n'}) {
      ForEachBlock(end, [&](const Block& block) {
        const std::uint32_t expected = MaskByBytes(block, [](char c) { return c == '\r' || c == '\n'; });
        failures += tricks.LineEndMask16(block.data()) != expected;
      });
    }
    EXPECT_EQ(failures, 0);
  });
}

TEST_P(ByteTricksByForm, DigitMaskMarksExactlyTheDigits) {
  WithFormTricks([](auto tricks) {
    int failures = 0;
    for (const char digit : {'0', '9', '5'}) {
      ForEachBlock(digit, [&](const Block& block) {
        const std::uint32_t expected = MaskByBytes(block, [](char c) { return c >= '0' && c <= '9'; });
        failures += tricks.DigitMask16(block.data()) != expected;
      });
    }
    EXPECT_EQ(failures, 0);
  });
}

TEST_P(ByteTricksByForm, MasksAgreeWithTheBytesOnRandomBlocks) {
  WithFormTricks([](auto tricks) {
    zfstest::Random random(7);
    Block block{};
    for (int round = 0; round < 200000; ++round) {
      for (char& c : block) c = static_cast<char>(random() % 4 == 0 ? ",\t\r\n"[random() % 4] : random());
      const char value = block[random() % 16];
      ASSERT_EQ(tricks.ByteMask16(block.data(), value), MaskByBytes(block, [&](char c) { return c == value; }));
      ASSERT_EQ(tricks.LineEndMask16(block.data()), MaskByBytes(block, [](char c) { return c == '\r' || c == '\n'; }));
      ASSERT_EQ(tricks.DigitMask16(block.data()), MaskByBytes(block, [](char c) { return c >= '0' && c <= '9'; }));
    }
  });
}

// Random runs of digits, separators and other bytes, some longer than a byte lane's count
// of separators (255 pieces), judged from every start and to every end near the pieces'
// edges, against the bytes read one by one.
TEST_P(ByteTricksByForm, PlainFieldScansAgreeWithTheBytes) {
  // The bytes one by one: a tab after a tab, or a byte neither digit nor tab, is not plain.
  const auto plainByBytes = [](const std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
      if (text[i] == '\t' ? text[i - 1] == '\t' : !byte_tricks::IsDigit(text[i])) return false;
    }
    return true;
  };
  WithFormTricks([&](auto tricks) {
    zfstest::Random random(13);
    int plain = 0;
    for (int round = 0; round < 20000; ++round) {
      const std::size_t size = 17 + (round % 50 == 0 ? 4100 + random() % 400 : random() % 120);
      std::string text(size, '0');
      for (char& c : text) c = random() % 4 == 0 ? '\t' : static_cast<char>('0' + random() % 10);
      for (std::size_t i = 1; i < size; ++i) {
        if (text[i] == '\t' && text[i - 1] == '\t') text[i] = '5';  // mostly plain
      }
      if (random() % 3 == 0) text[random() % size] = "\t/:x,"[random() % 5];
      const std::size_t from = 1 + random() % (size - 1);
      const byte_tricks::PlainFieldBytes found = tricks.ScanPlainFields(text.data(), from, size, '\t');
      ASSERT_EQ(found.separators, static_cast<std::size_t>(std::count(text.begin() + from, text.end(), '\t')))
          << size << " from " << from;
      ASSERT_EQ(found.plain, plainByBytes(text, from)) << size << " from " << from;
      plain += found.plain;
    }
    EXPECT_GT(plain, 2000);                       // both answers were exercised
    const std::string tabs(16 * 600 + 20, '\t');  // every lane full many times over
    const byte_tricks::PlainFieldBytes counted = tricks.ScanPlainFields(tabs.data(), 1, tabs.size(), '\t');
    EXPECT_EQ(counted.separators, tabs.size() - 1);
    EXPECT_FALSE(counted.plain);
  });
}

TEST_P(ByteTricksByForm, PairValuesAreTheFieldsNumbersOnRandomDigitsAndSeparators) {
  WithFormTricks([](auto tricks) {
    zfstest::Random random(9);
    std::array<char, 17> bytes{};
    for (int round = 0; round < 100000; ++round) {
      const char separator = round % 2 ? '\t' : ',';
      for (char& c : bytes) c = random() % 3 == 0 ? separator : static_cast<char>('0' + random() % 10);
      std::array<unsigned char, 16> values{};
      tricks.PairValues16(bytes.data() + 1, separator, values.data());
      for (int i = 0; i < 16; ++i) {
        const auto digit = [&](char c) { return c == separator ? 0 : c - '0'; };
        ASSERT_EQ(values[i], digit(bytes[i + 1]) + 10 * digit(bytes[i]));
      }
    }
  });
}

TEST(ByteTricks, CountBitsAndLowestBitOverWordsOfEveryShape) {
  std::vector<std::uint64_t> words = {0,
                                      1,
                                      ~0ULL,
                                      1ULL << 63,
                                      0x8000000000000001ULL,
                                      0x5555555555555555ULL,
                                      0xAAAAAAAAAAAAAAAAULL,
                                      0x00FF00FF00FF00FFULL};
  for (int bit = 0; bit < 64; ++bit) {
    words.push_back(1ULL << bit);
    words.push_back(~0ULL << bit);
    words.push_back(~(1ULL << bit));
  }
  zfstest::Random random(3);
  for (int i = 0; i < 10000; ++i) words.push_back(random() & random());
  for (const std::uint64_t word : words) {
    SCOPED_TRACE(word);
    ASSERT_EQ(byte_tricks::CountBitsPortable(word), std::popcount(word));
    ASSERT_EQ(byte_tricks::CountBits(word), std::popcount(word));
    int lowest = 64;
    for (int bit = 63; bit >= 0; --bit) {
      if ((word >> bit) & 1) lowest = bit;
    }
    ASSERT_EQ(byte_tricks::LowestBit(word), lowest);
  }
}

// Lines of every length up to a few blocks, with the byte looked for at each position in
// turn, at several positions, and nowhere: the loops' 16-byte steps and their byte tails.
TEST_P(ByteTricksByForm, FindLineEndAndCountByteOverEveryLengthAndPosition) {
  for (std::size_t size = 0; size <= 70; ++size) {
    SCOPED_TRACE(size);
    const std::string plain(size, 'x');
    ASSERT_EQ(byte_tricks::FindLineEnd(plain.data(), size), size);
    ASSERT_EQ(byte_tricks::CountByte(plain.data(), size, '\t'), 0u);
    for (std::size_t at = 0; at < size; ++at) {
      for (const char end : {'\r', '\n'}) {
        std::string text = plain;
        text[at] = end;
        if (at + 5 < size) text[at + 5] = '\n';
        ASSERT_EQ(byte_tricks::FindLineEnd(text.data(), size), at);
      }
      std::string tabs = plain;
      std::size_t expected = 0;
      for (std::size_t i = at; i < size; i += 1 + at % 3) {
        tabs[i] = '\t';
        ++expected;
      }
      ASSERT_EQ(byte_tricks::CountByte(tabs.data(), size, '\t'), expected);
    }
  }
}

// The byte lanes of the vector count hold at most 255 matches: runs of pieces that are all
// matches, longer than that, show whether the count carries past it.
TEST_P(ByteTricksByForm, CountByteIn16sCountsRunsLongerThanAByteLaneHolds) {
  WithFormTricks([](auto tricks) {
    for (const std::size_t pieces : {std::size_t{0}, std::size_t{1}, std::size_t{254}, std::size_t{255},
                                     std::size_t{256}, std::size_t{511}, std::size_t{600}}) {
      SCOPED_TRACE(pieces);
      std::string text(16 * pieces, '\t');
      EXPECT_EQ(tricks.CountByteIn16s(text.data(), pieces, '\t'), 16 * pieces);
      for (std::size_t at = 0; at < text.size(); at += 7) text[at] = 'x';
      const auto tabs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\t'));
      EXPECT_EQ(tricks.CountByteIn16s(text.data(), pieces, '\t'), tabs);
      EXPECT_EQ(byte_tricks::CountByte(text.data(), text.size(), 'x'), text.size() - tabs);
    }
  });
}

TEST(ByteTricks, EightDigitsReadsEveryDigitInEveryPlace) {
  const auto value = [](const std::string& digits) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8; ++i) word |= std::uint64_t(digits[i] - '0') << (8 * i);
    return byte_tricks::EightDigits(word);
  };
  EXPECT_EQ(value("00000000"), 0u);
  EXPECT_EQ(value("99999999"), 99999999u);
  EXPECT_EQ(value("12345678"), 12345678u);
  for (int place = 0; place < 8; ++place) {
    for (char digit = '0'; digit <= '9'; ++digit) {
      std::string digits(8, '0');
      digits[place] = digit;
      std::uint64_t expected = static_cast<std::uint64_t>(digit - '0');
      for (int i = place + 1; i < 8; ++i) expected *= 10;
      ASSERT_EQ(value(digits), expected) << digits;
    }
  }
  zfstest::Random random(5);
  for (int i = 0; i < 10000; ++i) {
    const std::uint64_t number = random() % 100000000;
    std::string digits = std::to_string(number);
    digits.insert(0, 8 - digits.size(), '0');
    ASSERT_EQ(value(digits), number) << digits;
  }
}

TEST(ByteTricks, NonDigitMarksFindTheFirstNonDigitWhateverItsValue) {
  for (int position = 0; position < 8; ++position) {
    for (int byte = 0; byte < 256; ++byte) {
      for (const char after : {'0', '9', '\xff', '/'}) {
        std::string text(8, '5');
        text[position] = static_cast<char>(byte);
        for (int i = position + 1; i < 8; ++i) text[i] = after;
        const std::uint64_t marks = byte_tricks::NonDigitMarks(byte_tricks::Load8(text.data()) ^
                                                               (byte_tricks::kEachByte * '0'));
        int firstNonDigit = 8;
        for (int i = 7; i >= 0; --i) {
          if (!byte_tricks::IsDigit(text[i])) firstNonDigit = i;
        }
        const int found = marks == 0 ? 8 : byte_tricks::LowestBit(marks) / 8;
        ASSERT_EQ(found, firstNonDigit) << "byte " << byte << " at " << position;
      }
    }
  }
}

// Separators found 64 bytes at a time, the last piece of a line read shifted: every line
// length across the block ends, with the separators spread over each of them. A reader of
// the first few offsets takes a shorter way when they lie early in the line (the shifts
// move them there and away) and counts the rest: the same offsets and verdicts.
TEST_P(ByteTricksByForm, FindSeparatorsOverEveryLengthAcrossTheBlockEnds) {
  for (std::size_t size = kLineSeparators; size <= 200; ++size) {
    for (std::size_t shift = 0; shift + kLineSeparators <= size; shift += 1 + size / 40) {
      SCOPED_TRACE(std::to_string(size) + " " + std::to_string(shift));
      std::string line(size, '7');
      std::vector<std::size_t> expected;
      for (std::size_t k = 0; k < kLineSeparators; ++k) {
        const std::size_t at = shift + k * (size - shift) / kLineSeparators;
        line[at] = '\t';
      }
      for (std::size_t i = 0; i < size; ++i) {
        if (line[i] == '\t') expected.push_back(i);
      }
      ASSERT_EQ(expected.size(), kLineSeparators);
      for (const std::size_t wanted : {kLineSeparators, std::size_t{4}, std::size_t{8}}) {
        SCOPED_TRACE(wanted);
        SeparatorOffsets at{};
        ASSERT_TRUE(FindSeparators(line, '\t', at, wanted));
        for (std::size_t k = 0; k < wanted; ++k) ASSERT_EQ(at[k], expected[k]);
        line[expected.back()] = ',';  // one separator too few
        ASSERT_FALSE(FindSeparators(line, '\t', at, wanted));
        line[expected.back()] = '\t';
        const std::size_t spare = line.find('7');  // one too many
        if (spare == std::string::npos) continue;
        line[spare] = '\t';
        ASSERT_FALSE(FindSeparators(line, '\t', at, wanted));
        line[spare] = '7';
      }
    }
  }
}

// The fields from an offset on are plain digits when split there they are all non-empty
// runs of "0" to "9": checked 16 bytes at a time against that reference, over lines whose
// ends fall everywhere in a piece, with separators doubled across piece ends, at the start
// and at the end.
TEST_P(ByteTricksByForm, PlainDigitFieldsFromAgreesWithSplittingTheRest) {
  const auto reference = [](const std::string& line, std::size_t from) {
    bool fieldHasDigit = false;
    for (std::size_t i = from; i < line.size(); ++i) {
      if (line[i] == '\t') {
        if (!fieldHasDigit) return false;
        fieldHasDigit = false;
      } else if (byte_tricks::IsDigit(line[i])) {
        fieldHasDigit = true;
      } else {
        return false;
      }
    }
    return fieldHasDigit;
  };
  zfstest::Random random(11);
  const std::string alphabet = "0123456789\t\t\t\t\t/:,";
  int plain = 0;
  for (int round = 0; round < 40000; ++round) {
    const std::size_t size = 16 + random() % 70;
    std::string line(size, '0');
    for (char& c : line) c = random() % 6 == 0 ? '\t' : static_cast<char>('0' + random() % 10);
    if (random() % 3 == 0) line[random() % size] = alphabet[random() % alphabet.size()];
    if (random() % 4 == 0) line[size - 1] = '\t';
    const std::size_t from = random() % (size + 1);
    const bool expected = reference(line, from);
    plain += expected;
    ASSERT_EQ(PlainDigitFieldsFrom(line, from, '\t'), expected) << "\"" << line << "\" from " << from;
  }
  EXPECT_GT(plain, 1000);  // both answers were exercised
}

// Separators and the plain digits of columns 9 to 42 found in one pass over the line agree
// with finding them apart, over random lines of 42 fields whose lengths cross the block
// ends, with bad bytes, empty fields and stray separators anywhere.
TEST_P(ByteTricksByForm, SeparatorsAndPlainCountsInOnePassAgreeWithTheTwoSteps) {
  zfstest::Random random(21);
  const std::string alphabet = "0123456789\t\t/:,. x";
  int plain = 0;
  for (int round = 0; round < 40000; ++round) {
    std::string line;
    for (std::size_t field = 0; field < kColumnCount; ++field) {
      if (field > 0) line += '\t';
      const std::size_t length = random() % (field < 8 ? 12 : 5);
      for (std::size_t i = 0; i < length; ++i) line += static_cast<char>('0' + random() % 10);
      if (length == 0 && field >= 8 && random() % 4 != 0) line += '7';  // mostly no empty count
    }
    if (random() % 3 == 0) line[random() % line.size()] = alphabet[random() % alphabet.size()];
    if (random() % 8 == 0) line += '\t';
    for (const std::size_t wanted : {std::size_t{8}, kLineSeparators}) {
      SeparatorOffsets apart{};
      SeparatorOffsets together{};
      bool plainCounts = false;
      const bool split = FindSeparators(line, '\t', apart, wanted);
      ASSERT_EQ(FindSeparatorsAndPlainCounts(line, '\t', together, wanted, plainCounts), split) << line;
      if (!split) continue;
      for (std::size_t k = 0; k < wanted; ++k) ASSERT_EQ(together[k], apart[k]) << line;
      const bool expected = PlainDigitFieldsFrom(line, apart[7] + 1, '\t');
      ASSERT_EQ(plainCounts, expected) << "\"" << line << "\"";
      plain += expected && wanted == 8;
    }
  }
  EXPECT_GT(plain, 1000);  // both answers were exercised
}

}  // namespace
