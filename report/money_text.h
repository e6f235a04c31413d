#pragma once

// Amounts of 两 and counts as every report writes them (the dialog's own
// money box keeps the window's "q万r两"), and budgets typed in any of the
// usual ways.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::report {

// From this amount on (10^18 两, beyond any sum a weapon can be paid in the
// ledger's 64 bits), figures are written as a power of ten.
inline constexpr double kPowerOfTenFrom = 1e18;

// A share written as a percentage: 0.25 is "25 %".
inline constexpr double kPercent = 100.0;

// Means in every table (money, attempts) are written to one decimal.
inline constexpr int kMeanDecimals = 1;

// An amount of 两 (any finite value, negative ones with a minus sign) as a
// player writes it, with `decimals` decimals of 两 rounded: the 亿 count in
// digit groups, then 万, then 两, every part that is zero left out, so
// "5491两", "1万两", "1956万9365两", "82,636亿3084万4606两", "1万0.5两", "0两".
// From kPowerOfTenFrom on, four significant digits and the power:
// "1.177×10^18两". Never throws; a value that is not a number reads "?两".
std::string MoneyText(double amount, int decimals = 0);

// A mean's 95 % margin: "±" and MoneyText(amount, decimals).
std::string MarginText(double amount, int decimals);

// A count (attempts, reverts, weapons) in digit groups with `decimals`
// decimals: "1,487.2", "20,000,000"; from kPowerOfTenFrom on "6.134×10^18".
std::string CountText(double value, int decimals = 0);

// Digits in groups of three: "20,000,000"; "-1,234" below zero.
std::string GroupedNumber(std::int64_t value);

// An amount of 两 typed by a player, or nothing when the text is not one:
//   a number:            20000000, 20,000,000 (groups of three), 2e7, 2.5E6
//   a number and a unit: 20M, 20m, 500k, 2000万, 2000w, 0.2亿, 1.5万亿, 5491两
//   the window's form:   1956万9365两, 1亿2000万, 1万亿2000亿 (units falling,
//                        each part below the unit before it)
// The amount must be a whole number of 两 from 0 to the largest 64-bit value.
std::optional<std::int64_t> ParseMoney(std::string_view text);

// What ParseMoney accepts, in one line for error messages.
inline constexpr std::string_view kMoneyForms =
    "20000000, 20,000,000, 2e7, 20M, 2000万 (or 2000w), 1.5万亿 or 1956万9365两";

// The least budget a player can ask about, on the command line and in the
// window alike: within a budget of nothing no goal is reached.
inline constexpr std::int64_t kLeastBudget = 1;

// Why a text is no budget.
enum class BudgetFault { None, NotAnAmount, TooSmall, TooLarge };

// A budget typed by a player: an amount as ParseMoney reads it, at least
// kLeastBudget; TooLarge for an amount past 64 bits (1e30, 92233720369亿).
struct BudgetReading {
  std::optional<std::int64_t> amount;  // when fault is None
  BudgetFault fault = BudgetFault::None;
};
BudgetReading ReadBudget(std::string_view text);

// Why `text` is no budget, in one English sentence for the command line
// ("budget '1e30' is too large: at most …"); empty for BudgetFault::None.
std::string BudgetFaultText(BudgetFault fault, std::string_view text);

}  // namespace korvane::report
