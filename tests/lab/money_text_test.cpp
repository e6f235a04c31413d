/*
 * Checks the conversions between money amounts and text in both directions. Tables of named cases
 * drive the whole-amount writer, the mean writer with one decimal, and the parser; plain tests
 * cover refused means and digit grouping. Amounts count 两, with 万 standing for 10,000 and 亿 for
 * 100,000,000. The parser's table includes texts in the form the writer prints, so a change to
 * that form affects both sides.
 */
#include "lab/money_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace korvane::lab {
namespace {

struct FigureCase {
  std::string name;
  std::int64_t amount;
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FigureCase. Failure messages then show the case name in place of the struct's contents.
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

class MoneyFigureTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(MoneyFigureTest, WritesTheWindowsSplitWithYiInFront) {
  EXPECT_EQ(MoneyFigure(GetParam().amount), GetParam().text);
}

// The 万 part is written even when it is zero, while 亿 appears only from 100,000,000 up. Parts
// carry no leading zeros: 10,005 is 1万5两, not 1万0005两.
INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyFigureTest,
    ::testing::Values(FigureCase{"Zero", 0, "0万0两"}, FigureCase{"OneAttempt", 5491, "0万5491两"},
                      FigureCase{"WanNoFill", 10'005, "1万5两"},
                      FigureCase{"BelowYi", 99'999'999, "9999万9999两"},
                      FigureCase{"OneYi", 100'000'000, "1亿0万0两"},
                      FigureCase{"Large", 8'263'630'844'606, "82636亿3084万4606两"}),
    [](const auto& p) { return p.param.name; });

struct MeanCase {
  std::string name;
  double amount;
  std::string text;
};

void PrintTo(const MeanCase& c, std::ostream* os) { *os << c.name; }

class MoneyMeanFigureTest : public ::testing::TestWithParam<MeanCase> {};

TEST_P(MoneyMeanFigureTest, OneDecimalOfLiangRounded) {
  EXPECT_EQ(MoneyMeanFigure(GetParam().amount), GetParam().text);
}

// Rounding has to come before the split into units. 9,999.96 rounds to 10,000.0 and so becomes
// 1万0.0两; splitting first would leave 0万10000.0两.
INSTANTIATE_TEST_SUITE_P(Means, MoneyMeanFigureTest,
                         ::testing::Values(MeanCase{"Plain", 19'569'365.14, "1956万9365.1两"},
                                           MeanCase{"RoundsUpAcrossWan", 9'999.96, "1万0.0两"},
                                           MeanCase{"Small", 0.04, "0万0.0两"},
                                           MeanCase{"Large", 8'263'630'844'606.2,
                                                    "82636亿3084万4606.2两"}),
                         [](const auto& p) { return p.param.name; });

TEST(MoneyMeanFigureTest, RefusesNegativeAndNonFiniteAmounts) {
  EXPECT_THROW(MoneyMeanFigure(-0.5), std::invalid_argument);
  EXPECT_THROW(MoneyMeanFigure(std::nan("")), std::invalid_argument);
  EXPECT_THROW(MoneyMeanFigure(std::numeric_limits<double>::infinity()), std::invalid_argument);
  // Finite, but far above the largest 64-bit integer, about 9.22e18, and refused like the infinite
  // amount.
  EXPECT_THROW(MoneyMeanFigure(1e30), std::invalid_argument);
}

TEST(GroupedNumberTest, GroupsOfThree) {
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(1000), "1,000");
  EXPECT_EQ(GroupedNumber(20'000'000), "20,000,000");
  EXPECT_EQ(GroupedNumber(-1234), "-1,234");
  // The smallest 64-bit value has no positive counterpart in its own type, so plain negation
  // before grouping would overflow.
  EXPECT_EQ(GroupedNumber(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
  EXPECT_EQ(GroupedDecimal(1556.54, 1), "1,556.5");
  // Rounding can add a digit and with it a comma, so groups must be counted on the rounded number.
  EXPECT_EQ(GroupedDecimal(999.96, 1), "1,000.0");
  EXPECT_EQ(GroupedDecimal(-1234567.0, 0), "-1,234,567");
  EXPECT_EQ(GroupedDecimal(12.3456, 3), "12.346");
}

struct ParseCase {
  std::string name;
  std::string text;
  std::optional<std::int64_t> amount;  // nothing: refused
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseMoneyTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseMoneyTest, ReadsWhatPlayersType) {
  // Compares optionals, so a refusal differs from a parsed 0. The text is streamed because PrintTo
  // shows only the name.
  EXPECT_EQ(ParseMoney(GetParam().text), GetParam().amount) << GetParam().text;
}

constexpr std::int64_t kTwentyMillion = 20'000'000;
// Default construction leaves the optional empty, which is the parser's answer for text it
// refuses.
constexpr std::optional<std::int64_t> kRefused;

// Units must fall from left to right without repeating, and a part after a larger unit must stay
// below that unit: 1万10000两 is refused because 10,000两 is itself 1万. Fractions pass only if the
// total is whole, so 2.5万 gives 25,000 while 1.23456万 would be 12,345.6. The largest case must be
// read exactly, since a double would round it up to 2^63, the very value refused as too large.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseMoneyTest,
    ::testing::Values(
        // The four forms the lab names, all twenty million.
        ParseCase{"Plain", "20000000", kTwentyMillion},
        ParseCase{"Grouped", "20,000,000", kTwentyMillion},
        ParseCase{"Exponent", "2e7", kTwentyMillion},
        ParseCase{"ExponentUpperPlus", "2E+7", kTwentyMillion},
        ParseCase{"Million", "20M", kTwentyMillion},
        ParseCase{"MillionLower", "20m", kTwentyMillion},
        ParseCase{"Wan", "2000万", kTwentyMillion}, ParseCase{"WanLetter", "2000w", kTwentyMillion},
        ParseCase{"Yi", "0.2亿", kTwentyMillion}, ParseCase{"Thousand", "20000k", kTwentyMillion},
        // Fractions that still make whole 两.
        ParseCase{"FractionOfWan", "2.5万", 25'000},
        ParseCase{"FractionExponent", "2.5e6", 2'500'000}, ParseCase{"Liang", "5491两", 5491},
        ParseCase{"Zero", "0", 0},
        ParseCase{"Largest", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        // The window's own form, as the lab prints it.
        ParseCase{"WindowForm", "1956万9365两", 19'569'365},
        ParseCase{"WindowFormZeroWan", "0万5491两", 5491},
        ParseCase{"YiAndWan", "1亿2000万", 120'000'000},
        ParseCase{"YiWanLiang", "82636亿3084万4606两", 8'263'630'844'606},
        // Refused.
        ParseCase{"Empty", "", kRefused}, ParseCase{"Word", "lots", kRefused},
        ParseCase{"Negative", "-5", kRefused}, ParseCase{"LeadingPlus", "+5", kRefused},
        ParseCase{"Blank", " 5", kRefused}, ParseCase{"PartOfLiang", "1.5", kRefused},
        ParseCase{"PartOfLiangAfterUnit", "1.23456万", kRefused},
        ParseCase{"BadGroups", "1,00,000", kRefused},
        ParseCase{"LongFirstGroup", "2000,000", kRefused},
        ParseCase{"TrailingComma", "20,", kRefused}, ParseCase{"NoFractionDigits", "2.", kRefused},
        ParseCase{"BareExponent", "2e", kRefused}, ParseCase{"DoubleSign", "2e+-7", kRefused},
        ParseCase{"ExponentAndUnit", "2e3M", kRefused}, ParseCase{"TwoUnits", "20MM", kRefused},
        ParseCase{"UnknownUnit", "20G", kRefused},
        ParseCase{"TooLarge", "9223372036854775808", kRefused},
        ParseCase{"HugeExponent", "1e400", kRefused}, ParseCase{"Hex", "0x10", kRefused},
        ParseCase{"Infinity", "inf", kRefused}, ParseCase{"RisingUnits", "5两3万", kRefused},
        ParseCase{"PartTooLarge", "1万10000两", kRefused},
        ParseCase{"RepeatedUnit", "1万2万", kRefused},
        ParseCase{"UnitWithoutNumber", "万5两", kRefused},
        ParseCase{"TrailingDigits", "1万5", kRefused}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace korvane::lab
