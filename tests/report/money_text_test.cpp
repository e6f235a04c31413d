/*
 * Pins down the exact text that amounts, margins, counts and grouped integers are written as, and
 * the whole numbers that typed amounts are read back as. The larger sets are tables: a case struct
 * carries a name, an input and the expected result, a TEST_P body makes the comparison, and the
 * name labels the test. Writing and reading share forms such as 1亿5两, so a change to the printed
 * form has to be weighed against what the parser accepts. The budget table goes further than the
 * parser's: it asks for the reason of a refusal, not just for the absence of an amount.
 */
#include "report/money_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace korvane::report {
namespace {

// GoogleTest builds test names from `name`, so it must be unique within the table and hold only
// letters, digits and underscores.
struct MoneyCase {
  std::string name;
  double amount;
  int decimals;
  std::string text;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// MoneyCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.name; }

class MoneyTextTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyTextTest, WritesYiWanAndLiangLeavingOutZeroParts) {
  EXPECT_EQ(MoneyText(GetParam().amount, GetParam().decimals), GetParam().text);
}

// Rounding has to come before the split into units: 9,999.96 at one decimal is 10,000.0, which is
// 1万 with nothing left over, where splitting first would give 10000.0两. Zero parts vanish, so
// 100,000,005 is 1亿5两 with no 万, but a total of zero still prints one 0, as 0.04 does. The rows
// 9.99e17 and 1.177e18 lie on either side of the switch to powers of ten.
INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyTextTest,
    ::testing::Values(
        MoneyCase{"Zero", 0, 0, "0两"}, MoneyCase{"OneAttempt", 5491, 0, "5491两"},
        MoneyCase{"WholeWan", 10'000, 0, "1万两"}, MoneyCase{"WanAndFive", 10'005, 0, "1万5两"},
        MoneyCase{"BelowYi", 99'999'999, 0, "9999万9999两"},
        MoneyCase{"OneYi", 100'000'000, 0, "1亿两"},
        MoneyCase{"YiAndLiang", 100'000'005, 0, "1亿5两"},
        MoneyCase{"Large", 8'263'630'844'606, 0, "82,636亿3084万4606两"},
        MoneyCase{"GoldEightUnderBestPlay", 11'766'934'620'956'370, 0,
                  "117,669,346亿2095万6370两"},
        MoneyCase{"RoundsToWhole", 5490.6, 0, "5491两"},
        MoneyCase{"MeanWithTenth", 19'569'365.14, 1, "1956万9365.1两"},
        MoneyCase{"MeanRoundsUpAcrossWan", 9'999.96, 1, "1万两"},
        MoneyCase{"MeanTenthAfterWan", 10'000.5, 1, "1万0.5两"},
        MoneyCase{"MeanSmall", 0.04, 1, "0两"},
        MoneyCase{"MeanLarge", 8'263'630'844'606.2, 1, "82,636亿3084万4606.2两"},
        MoneyCase{"NearestBelowPowers", 9.99e17, 1, "9,990,000,000亿两"},
        MoneyCase{"PowerOfTen", 1.1766934620956370e18, 0, "1.177×10^18两"},
        MoneyCase{"BeyondEveryLedger", 1e26, 1, "1.000×10^26两"},
        MoneyCase{"Negative", -5491, 0, "-5491两"}),
    [](const auto& p) { return p.param.name; });

// A plain TEST, so it runs once without a parameter beside the table's rows, which are listed
// under the prefix Amounts.
TEST(MoneyTextTest, NeverThrows) {
  EXPECT_EQ(MoneyText(std::nan("")), "?两");
  EXPECT_EQ(MoneyText(std::numeric_limits<double>::infinity()), "∞两");
  // Four significant digits turn 9.9999 into 10.00, so the exponent must go up from 18 to 19 and
  // the leading figure back to 1.000.
  EXPECT_EQ(MoneyText(9.9999e18), "1.000×10^19两");
  // The largest double is about 1.8e308, far outside 64 bits. Converting it to an integer before
  // checking its size would be undefined behaviour.
  EXPECT_NO_THROW(MoneyText(std::numeric_limits<double>::max(), 1));
  // 29,947.34 is 2万 and 9,947.34, rounded to 9947.3. The margin uses the same units as money, with
  // ± in front.
  EXPECT_EQ(MarginText(29'947.34, 1), "±2万9947.3两");
  EXPECT_EQ(MarginText(703.9, 1), "±703.9两");
}

// Decimals asked for are kept even when zero, so 180 gives 180.0, whereas MoneyText drops an empty
// fraction and writes 1万两. Large counts change to powers of ten as money does: 6.134e10 is still
// grouped, 6.134e18 is not.
TEST(CountTextTest, DigitGroupsWithTheDecimalsAskedFor) {
  EXPECT_EQ(CountText(1487.24, 1), "1,487.2");
  EXPECT_EQ(CountText(180.0, 1), "180.0");
  EXPECT_EQ(CountText(20'000'000), "20,000,000");
  EXPECT_EQ(CountText(6.134e10, 1), "61,340,000,000.0");
  EXPECT_EQ(CountText(6.134e18, 1), "6.134×10^18");
}

TEST(GroupedNumberTest, GroupsOfThree) {
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(1000), "1,000");
  EXPECT_EQ(GroupedNumber(20'000'000), "20,000,000");
  EXPECT_EQ(GroupedNumber(-1234), "-1,234");
  // The lowest 64-bit value has no positive counterpart, so code that negates it to get at the
  // digits would overflow.
  EXPECT_EQ(GroupedNumber(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
  EXPECT_EQ(CountText(1556.54, 1), "1,556.5");
  // Rounding makes a fourth digit here, 999.96 becoming 1000.0, so the comma can be placed only
  // after rounding.
  EXPECT_EQ(CountText(999.96, 1), "1,000.0");
  EXPECT_EQ(CountText(-1234567.0, 0), "-1,234,567");
  EXPECT_EQ(CountText(12.3456, 3), "12.346");
}

struct ParseCase {
  std::string name;
  std::string text;
  std::optional<std::int64_t> amount;  // nothing: refused
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseMoneyTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseMoneyTest, ReadsWhatPlayersType) {
  EXPECT_EQ(ParseMoney(GetParam().text), GetParam().amount) << GetParam().text;
}

constexpr std::int64_t kTwentyMillion = 20'000'000;
// Holds no value, so a refused text stays distinct from the text 0, which is read as the amount 0.
constexpr std::optional<std::int64_t> kRefused;

// Units add up from the largest down: 82636亿3084万4606两 is 82,636 × 10^8 + 3,084 × 10^4 + 4,606. A
// part must stay below the unit before it, which is why 10000两 after 1万 is refused. A fraction
// passes if the result is whole: 2.5万 is 25,000, but 1.23456万 is 12,345.6. The limit is exact to
// the last digit, ...807 being read and ...808 refused, a difference a double could not hold.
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
        ParseCase{"YiAndLiangAsPrinted", "1亿5两", 100'000'005},
        ParseCase{"WholeWanAsPrinted", "1万两", 10'000},
        ParseCase{"WanYi", "1万亿", 1'000'000'000'000}, ParseCase{"FractionOfWanYi", "1.5万亿", 1'500'000'000'000},
        ParseCase{"WanYiAndYi", "1万亿2000亿", 1'200'000'000'000},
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

struct BudgetCase {
  std::string name;
  std::string text;
  BudgetFault fault;
  std::string says;  // a part of BudgetFaultText
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

class ReadBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(ReadBudgetTest, SaysWhyATextIsNoBudget) {
  const BudgetCase& c = GetParam();
  const BudgetReading read = ReadBudget(c.text);
  EXPECT_EQ(read.fault, c.fault);
  // An amount is present exactly when there is no fault, so callers may test either one.
  EXPECT_EQ(read.amount.has_value(), c.fault == BudgetFault::None);
  EXPECT_NE(BudgetFaultText(read.fault, c.text).find(c.says), std::string::npos)
      << BudgetFaultText(read.fault, c.text);
}

// TooLarge is told apart from NotAnAmount, both of which ParseMoney answers with no value. In
// SumPast64Bits each part fits by itself: 92233720368亿 is 9,223,372,036,800,000,000, and adding
// 99,990,000 passes the limit ending in 854,775,807, so the addition needs its own check. Zero is
// a readable amount but too small for a budget.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadBudgetTest,
    ::testing::Values(BudgetCase{"Least", "1", BudgetFault::None, ""},
                      BudgetCase{"WanYi", "1万亿", BudgetFault::None, ""},
                      BudgetCase{"Largest", "9223372036854775807", BudgetFault::None, ""},
                      BudgetCase{"Nothing", "0", BudgetFault::TooSmall, "too small: at least 1 两"},
                      BudgetCase{"ExponentPast64Bits", "1e30", BudgetFault::TooLarge,
                                 "too large: at most 9,223,372,036,854,775,807 两 (about 92,233,720,368亿)"},
                      BudgetCase{"JustPast64Bits", "9.3e18", BudgetFault::TooLarge, "too large"},
                      BudgetCase{"YiPast64Bits", "92233720369亿", BudgetFault::TooLarge, "too large"},
                      BudgetCase{"WanYiPast64Bits", "10000000万亿", BudgetFault::TooLarge, "too large"},
                      BudgetCase{"SumPast64Bits", "92233720368亿9999万", BudgetFault::TooLarge, "too large"},
                      BudgetCase{"Words", "lots", BudgetFault::NotAnAmount, "such as 20000000"},
                      BudgetCase{"PartTooLargeIsNoAmount", "1万10000两", BudgetFault::NotAnAmount, "not '1万10000两'"}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace korvane::report
