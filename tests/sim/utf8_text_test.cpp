/*
 * Checks the helpers that find the first byte that is not UTF-8, replace such bytes, and cut text
 * to a byte limit without splitting a character. Each table row goes through one parameterised
 * test; the first table checks finding and replacing on the same text, so the two must agree on
 * what is bad.
 */
#include "sim/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

// firstBad is a byte index from 0, or nullopt when the whole text is valid and replaced equals
// text.
struct Utf8Case {
  const char* name;
  std::string text;
  std::optional<std::size_t> firstBad;
  std::string replaced;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8TextTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8TextTest, FindsTheFirstBadByteAndReplacesEachBadByte) {
  EXPECT_EQ(FirstNonUtf8Byte(GetParam().text), GetParam().firstBad);
  EXPECT_EQ(ReplaceNonUtf8(GetParam().text), GetParam().replaced);
}

// U+FFFD in UTF-8. Being a std::string, it lets the rows below join it to literals with +.
const std::string kFffd = "\xEF\xBF\xBD";

// A bad sequence is reported at its lead byte and replaced byte by byte, so the surrogate's three
// bytes give index 0 and three marks. F4 8F BF BF is U+10FFFF, the last valid code point; F4 90 80
// 80 would be one higher.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8TextTest,
    ::testing::Values(
        Utf8Case{"Ascii", "roll 42", std::nullopt, "roll 42"},
        Utf8Case{"Empty", "", std::nullopt, ""},
        Utf8Case{"Chinese", "强化！", std::nullopt, "强化！"},
        Utf8Case{"FourByteEmoji", "\xF0\x9F\x98\x80", std::nullopt, "\xF0\x9F\x98\x80"},
        Utf8Case{"LargestCodePoint", "\xF4\x8F\xBF\xBF", std::nullopt, "\xF4\x8F\xBF\xBF"},
        Utf8Case{"Latin1Byte", "caf\xE9!", 3, "caf" + kFffd + "!"},
        Utf8Case{"Utf16ByteOrderMark", "\xFF\xFEr", 0, kFffd + kFffd + "r"},
        Utf8Case{"LoneContinuation", "a\x80", 1, "a" + kFffd},
        Utf8Case{"OverlongSlash", "\xC0\xAF", 0, kFffd + kFffd},
        Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", 0, kFffd + kFffd + kFffd},
        Utf8Case{"Surrogate", "\xED\xA0\x80", 0, kFffd + kFffd + kFffd},
        Utf8Case{"AboveU10FFFF", "\xF4\x90\x80\x80", 0, kFffd + kFffd + kFffd + kFffd},
        Utf8Case{"TruncatedAtEnd", "ok\xE5\xBC", 2, "ok" + kFffd + kFffd},
        Utf8Case{"LeadWithoutContinuation", "\xE5x", 0, kFffd + "x"}),
    [](const auto& p) { return std::string(p.param.name); });

struct PrefixCase {
  const char* name;
  std::string text;
  std::size_t maxBytes;
  std::string prefix;
};

void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class Utf8PrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(Utf8PrefixTest, NeverSplitsASequence) {
  EXPECT_EQ(Utf8Prefix(GetParam().text, GetParam().maxBytes), GetParam().prefix);
}

// 强 takes three bytes, so a limit of 3 keeps it whole in "强化" but drops it from "ab强". With stray
// continuation bytes the cut moves back at most three, the most a valid sequence has: from 6 to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8PrefixTest,
    ::testing::Values(PrefixCase{"ShortTextWhole", "abc", 5, "abc"},
                      PrefixCase{"AsciiCut", "abcdef", 4, "abcd"},
                      PrefixCase{"CutBeforeAChineseCharacter", "ab强", 3, "ab"},
                      PrefixCase{"CutAfterAChineseCharacter", "强化", 3, "强"},
                      PrefixCase{"CutInsideAnEmoji", "a\xF0\x9F\x98\x80", 3, "a"},
                      PrefixCase{"RunOfContinuationBytesStillCut", std::string(8, '\x80'), 6,
                                 std::string(3, '\x80')}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace korvane
