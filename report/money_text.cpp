#include "report/money_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>


namespace korvane::report {

namespace {

constexpr std::uint64_t kYi = 100'000'000;  // 1亿 = 10000万
constexpr std::uint64_t kWan = 10'000;
constexpr double kLargestScaled = 1.8e19;  // below 2^64
constexpr std::uint64_t kWanYi = kWan * kYi;  // 1万亿
constexpr std::string_view kWanYiSign = "万亿";
constexpr std::string_view kYiSign = "亿";
constexpr std::string_view kWanSign = "万";
constexpr std::string_view kLiangSign = "两";
constexpr int kMaxExponent = 30;  // far beyond any 64-bit amount; keeps digit strings short
constexpr std::size_t kGroup = 3;

struct Unit {
  std::string_view sign;
  int power;  // the unit is 10^power 两
};

// Units a single number may carry; the window's own three come last.
constexpr std::array<Unit, 10> kUnits{{{"k", 3},
                                      {"K", 3},
                                      {"m", 6},
                                      {"M", 6},
                                      {"w", 4},
                                      {"W", 4},
                                      {kWanYiSign, 12},  // before 亿, which ends it too
                                      {kYiSign, 8},
                                      {kWanSign, 4},
                                      {kLiangSign, 0}}};

// digits × 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Consumes a run of digits from the front of `text` and returns it.
std::string_view TakeDigits(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  const std::string_view digits = text.substr(0, n);
  text.remove_prefix(n);
  return digits;
}

// "20000000" or "20,000,000": a first group of one to three digits, then
// groups of exactly three, or one plain run of digits.
std::optional<std::string> TakeWholePart(std::string_view& text) {
  std::string digits(TakeDigits(text));
  if (digits.empty()) return std::nullopt;
  if (text.empty() || text.front() != ',') return digits;
  if (digits.size() > kGroup) return std::nullopt;
  while (!text.empty() && text.front() == ',') {
    text.remove_prefix(1);
    const std::string_view group = TakeDigits(text);
    if (group.size() != kGroup) return std::nullopt;
    digits += group;
  }
  return digits;
}

// An exponent "e7", "E+7" or "e-3" that must take the rest of `text`.
std::optional<int> TakeExponent(std::string_view text) {
  if (text.empty()) return 0;
  if (text.front() != 'e' && text.front() != 'E') return std::nullopt;
  text.remove_prefix(1);
  if (text.starts_with("+-")) return std::nullopt;
  if (text.starts_with('+')) text.remove_prefix(1);
  int exponent = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), exponent);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (exponent > kMaxExponent || exponent < -kMaxExponent) return std::nullopt;
  return exponent;
}

// A whole part, an optional fraction and, when allowed, an exponent.
std::optional<Decimal> ParseDecimal(std::string_view text, bool allowExponent) {
  const auto whole = TakeWholePart(text);
  if (!whole) return std::nullopt;
  Decimal d{*whole, 0};
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    const std::string_view fraction = TakeDigits(text);
    if (fraction.empty()) return std::nullopt;
    d.digits += fraction;
    d.exponent = -static_cast<int>(fraction.size());
  }
  if (!allowExponent && !text.empty()) return std::nullopt;
  const auto exponent = TakeExponent(text);
  if (!exponent) return std::nullopt;
  d.exponent += *exponent;
  return d;
}

// An amount read, or why not: not one at all, or one past 64 bits.
struct Reading {
  std::optional<std::int64_t> amount;
  bool tooLarge = false;
};

constexpr Reading kNotAnAmount{};
constexpr Reading kTooLarge{std::nullopt, true};

// d × 10^power as a whole number of 两; not one when it has a fraction.
Reading WholeAmount(Decimal d, int power) {
  const int exponent = d.exponent + power;
  if (exponent < 0) {
    const auto drop = static_cast<std::size_t>(-exponent);
    const std::size_t keep = d.digits.size() > drop ? d.digits.size() - drop : 0;
    if (d.digits.find_first_not_of('0', keep) != std::string::npos) return kNotAnAmount;
    d.digits.resize(keep);
  } else {
    d.digits.append(static_cast<std::size_t>(exponent), '0');
  }
  const std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) return {0};
  std::int64_t value = 0;
  const char* end = d.digits.data() + d.digits.size();
  const auto [ptr, error] = std::from_chars(d.digits.data() + first, end, value);
  if (error == std::errc::result_out_of_range) return kTooLarge;
  if (error != std::errc{} || ptr != end) return kNotAnAmount;
  return {value};
}

// One number with at most one unit: "2e7", "20M", "2000万", "0.2亿", "5491两".
Reading ParseSingle(std::string_view text) {
  for (const Unit& unit : kUnits) {
    if (!text.ends_with(unit.sign)) continue;
    const auto d = ParseDecimal(text.substr(0, text.size() - unit.sign.size()), unit.power == 0);
    return d ? WholeAmount(*d, unit.power) : kNotAnAmount;
  }
  const auto d = ParseDecimal(text, true);
  return d ? WholeAmount(*d, 0) : kNotAnAmount;
}

// The window's form: whole parts before falling units, each part below the
// unit before it: "1956万9365两", "1亿2000万", "1亿0万5两", "1万亿2000亿".
Reading ParseWindowForm(std::string_view text) {
  constexpr std::array<std::pair<std::string_view, std::int64_t>, 4> kSigns{
      {{kWanYiSign, static_cast<std::int64_t>(kWanYi)},
       {kYiSign, static_cast<std::int64_t>(kYi)},
       {kWanSign, static_cast<std::int64_t>(kWan)},
       {kLiangSign, 1}}};
  if (text.empty()) return kNotAnAmount;
  std::int64_t total = 0;
  std::int64_t ceiling = std::numeric_limits<std::int64_t>::max();
  std::size_t next = 0;  // units before kSigns[next] are used up
  while (!text.empty()) {
    // "1万两": a bare 两 after a larger unit, as reports write a round amount.
    if (next > 0 && next < kSigns.size() && text == kLiangSign) break;
    const std::string_view digits = TakeDigits(text);
    std::size_t u = next;
    while (u < kSigns.size() && !text.starts_with(kSigns[u].first)) ++u;
    if (digits.empty() || u == kSigns.size()) return kNotAnAmount;
    text.remove_prefix(kSigns[u].first.size());
    const Reading part = WholeAmount({std::string(digits), 0}, 0);
    const std::int64_t unit = kSigns[u].second;
    // The first part's only ceiling is 64 bits; a later one must stay below the unit before it.
    if (!part.amount || *part.amount >= ceiling / unit) return next == 0 || part.tooLarge ? kTooLarge : kNotAnAmount;
    if (__builtin_add_overflow(total, *part.amount * unit, &total)) return kTooLarge;
    ceiling = unit;
    next = u + 1;
  }
  return {total};
}

// Digits in groups of three.
std::string GroupedDigits(const std::string& digits) {
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % kGroup == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// Four significant digits and a power of ten: "1.177×10^18".
std::string PowerOfTen(double value) {
  constexpr double kRoundsUp = 9.9995;  // prints as 10.000: one power higher
  if (std::isinf(value)) return "∞";
  int power = static_cast<int>(std::floor(std::log10(value)));
  double mantissa = value / std::pow(10.0, power);
  if (mantissa >= kRoundsUp) mantissa /= 10, ++power;
  char text[64];
  std::snprintf(text, sizeof text, "%.3f×10^%d", mantissa, power);
  return text;
}

// A value below kPowerOfTenFrom rounded to `decimals` decimals: the whole
// part, and ".d" when some decimal is not zero (empty otherwise).
struct Fixed {
  std::uint64_t whole = 0;
  std::string fraction;
};

Fixed ToFixed(double value, int decimals) {
  const auto scale = static_cast<std::uint64_t>(std::pow(10.0, decimals));
  const double rounded = std::round(value * static_cast<double>(scale));
  // Decimals beyond what 64 bits hold are not worth writing at this size.
  if (decimals > 0 && rounded >= kLargestScaled) return ToFixed(value, 0);
  const auto scaled = static_cast<std::uint64_t>(rounded);
  const std::uint64_t rest = scaled % scale;
  Fixed fixed{scaled / scale, {}};
  if (rest == 0) return fixed;
  std::string digits = std::to_string(rest);
  fixed.fraction = "." + std::string(static_cast<std::size_t>(decimals) - digits.size(), '0') + digits;
  return fixed;
}

}  // namespace

std::string MoneyText(double amount, int decimals) {
  if (std::isnan(amount)) return "?" + std::string(kLiangSign);
  if (amount < 0) return "-" + MoneyText(-amount, decimals);
  if (amount >= kPowerOfTenFrom) return PowerOfTen(amount) + std::string(kLiangSign);
  const Fixed fixed = ToFixed(amount, decimals);
  const std::uint64_t yi = fixed.whole / kYi;
  const std::uint64_t wan = fixed.whole % kYi / kWan;
  const std::uint64_t liang = fixed.whole % kWan;
  std::string text;
  if (yi > 0) text += GroupedDigits(std::to_string(yi)) + std::string(kYiSign);
  if (wan > 0) text += std::to_string(wan) + std::string(kWanSign);
  // The 两 part stands when it is not zero, or when nothing else does.
  if (liang > 0 || !fixed.fraction.empty() || text.empty())
    text += std::to_string(liang) + fixed.fraction;
  return text + std::string(kLiangSign);
}

std::string MarginText(double amount, int decimals) { return "±" + MoneyText(amount, decimals); }

std::string CountText(double value, int decimals) {
  if (std::isnan(value)) return "?";
  if (value < 0) return "-" + CountText(-value, decimals);
  if (value >= kPowerOfTenFrom) return PowerOfTen(value);
  const Fixed fixed = ToFixed(value, decimals);
  std::string fraction = fixed.fraction;
  // Counts keep their decimals, zeros included: a mean of 180.0 attempts.
  if (fraction.empty() && decimals > 0) fraction = "." + std::string(static_cast<std::size_t>(decimals), '0');
  return GroupedDigits(std::to_string(fixed.whole)) + fraction;
}

std::string GroupedNumber(std::int64_t value) {
  // The magnitude as unsigned, so that the lowest value has one too.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return (value < 0 ? "-" : "") + GroupedDigits(std::to_string(magnitude));
}

namespace {

Reading ReadMoney(std::string_view text) {
  const Reading single = ParseSingle(text);
  if (single.amount || single.tooLarge) return single;
  return ParseWindowForm(text);
}

}  // namespace

std::optional<std::int64_t> ParseMoney(std::string_view text) { return ReadMoney(text).amount; }

BudgetReading ReadBudget(std::string_view text) {
  const Reading read = ReadMoney(text);
  if (read.tooLarge) return {std::nullopt, BudgetFault::TooLarge};
  if (!read.amount) return {std::nullopt, BudgetFault::NotAnAmount};
  if (*read.amount < kLeastBudget) return {std::nullopt, BudgetFault::TooSmall};
  return {read.amount, BudgetFault::None};
}

std::string BudgetFaultText(BudgetFault fault, std::string_view text) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  const std::string quoted = "'" + std::string(text) + "'";
  switch (fault) {
    case BudgetFault::None:
      return {};
    case BudgetFault::TooLarge:
      return "budget " + quoted + " is too large: at most " +
             GroupedNumber(kMost) + " 两 (about " + GroupedNumber(kMost / static_cast<std::int64_t>(kYi)) + "亿)";
    case BudgetFault::TooSmall:
      return "budget " + quoted + " is too small: at least " + std::to_string(kLeastBudget) + " 两";
    case BudgetFault::NotAnAmount:
      break;
  }
  return "budget must be an amount of 两, such as " + std::string(kMoneyForms) + "; not " + quoted;
}

}  // namespace korvane::report
