#pragma once

// Amounts of 两 as a player reads and writes them: the window's "q万r两" with
// 亿 in front of large amounts, digit groups for counts, and budgets typed in
// any of the usual ways.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::lab {

// A whole amount of 两 (at least 0) as the window writes it, with the 亿 split
// off first from 1亿 on: "0万5491两", "1956万9365两", "82636亿3084万4606两".
std::string MoneyFigure(std::int64_t amount);

// A mean or a spread (at least 0): MoneyFigure of the whole part with one
// decimal of 两, rounded: "1956万9365.1两". Throws std::invalid_argument for a
// negative or non-finite amount.
std::string MoneyMeanFigure(double amount);

// Digits in groups of three: "20,000,000"; "-1,234" below zero.
std::string GroupedNumber(std::int64_t value);

// `decimals` decimals after a grouped whole part: "1,556.5".
std::string GroupedDecimal(double value, int decimals);

// An amount of 两 typed by a player, or nothing when the text is not one:
//   a number:            20000000, 20,000,000 (groups of three), 2e7, 2.5E6
//   a number and a unit: 20M, 20m, 500k, 2000万, 2000w, 0.2亿, 5491两
//   the window's form:   1956万9365两, 1亿2000万 (units falling, each part
//                        below the unit before it)
// The amount must be a whole number of 两 from 0 to the largest 64-bit value.
std::optional<std::int64_t> ParseMoney(std::string_view text);

// What ParseMoney accepts, in one line for error messages.
inline constexpr std::string_view kMoneyForms =
    "20000000, 20,000,000, 2e7, 20M, 2000万 (or 2000w) or 1956万9365两";

}  // namespace korvane::lab
