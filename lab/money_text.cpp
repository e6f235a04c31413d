#include "lab/money_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

#include "model/ledger.h"

namespace korvane::lab {

namespace {

constexpr std::int64_t kYi = 100'000'000;  // 1亿 = 10000万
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
constexpr std::array<Unit, 9> kUnits{{{"k", 3},
                                      {"K", 3},
                                      {"m", 6},
                                      {"M", 6},
                                      {"w", 4},
                                      {"W", 4},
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

// d × 10^power as a whole number of 两, or nothing when it has a fraction or
// does not fit.
std::optional<std::int64_t> WholeAmount(Decimal d, int power) {
  const int exponent = d.exponent + power;
  if (exponent < 0) {
    const auto drop = static_cast<std::size_t>(-exponent);
    const std::size_t keep = d.digits.size() > drop ? d.digits.size() - drop : 0;
    if (d.digits.find_first_not_of('0', keep) != std::string::npos) return std::nullopt;
    d.digits.resize(keep);
  } else {
    d.digits.append(static_cast<std::size_t>(exponent), '0');
  }
  const std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  std::int64_t value = 0;
  const char* end = d.digits.data() + d.digits.size();
  const auto [ptr, error] = std::from_chars(d.digits.data() + first, end, value);
  if (error != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// One number with at most one unit: "2e7", "20M", "2000万", "0.2亿", "5491两".
std::optional<std::int64_t> ParseSingle(std::string_view text) {
  for (const Unit& unit : kUnits) {
    if (!text.ends_with(unit.sign)) continue;
    const auto d = ParseDecimal(text.substr(0, text.size() - unit.sign.size()), unit.power == 0);
    return d ? WholeAmount(*d, unit.power) : std::nullopt;
  }
  const auto d = ParseDecimal(text, true);
  return d ? WholeAmount(*d, 0) : std::nullopt;
}

// The window's form: whole parts before falling units, each part below the
// unit before it: "1956万9365两", "1亿2000万", "1亿0万5两".
std::optional<std::int64_t> ParseWindowForm(std::string_view text) {
  constexpr std::array<std::pair<std::string_view, std::int64_t>, 3> kSigns{
      {{kYiSign, kYi}, {kWanSign, 10'000}, {kLiangSign, 1}}};
  if (text.empty()) return std::nullopt;
  std::int64_t total = 0;
  std::int64_t ceiling = std::numeric_limits<std::int64_t>::max();
  std::size_t next = 0;  // units before kSigns[next] are used up
  while (!text.empty()) {
    const std::string_view digits = TakeDigits(text);
    std::size_t u = next;
    while (u < kSigns.size() && !text.starts_with(kSigns[u].first)) ++u;
    if (digits.empty() || u == kSigns.size()) return std::nullopt;
    text.remove_prefix(kSigns[u].first.size());
    const auto part = WholeAmount({std::string(digits), 0}, 0);
    const std::int64_t unit = kSigns[u].second;
    if (!part || *part >= ceiling / unit) return std::nullopt;
    if (__builtin_add_overflow(total, *part * unit, &total)) return std::nullopt;
    ceiling = unit;
    next = u + 1;
  }
  return total;
}

}  // namespace

std::string MoneyFigure(std::int64_t amount) {
  if (amount < kYi) return AmountText(amount);
  return std::to_string(amount / kYi) + std::string(kYiSign) + AmountText(amount % kYi);
}

std::string MoneyMeanFigure(double amount) {
  constexpr double kTenths = 10.0;
  const double tenths = std::round(amount * kTenths);
  if (!std::isfinite(amount) || amount < 0 ||
      tenths >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
    throw std::invalid_argument("no money figure for this amount");
  }
  const auto whole = static_cast<std::int64_t>(tenths);
  std::string text = MoneyFigure(whole / 10);
  text.insert(text.size() - kLiangSign.size(), "." + std::to_string(whole % 10));
  return text;
}

std::string GroupedNumber(std::int64_t value) {
  // The magnitude as unsigned, so that the lowest value has one too.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % kGroup == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string GroupedDecimal(double value, int decimals) {
  char plain[64];
  std::snprintf(plain, sizeof plain, "%.*f", decimals, value);
  std::string_view text(plain);
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const std::size_t point = std::min(text.find('.'), text.size());
  std::string grouped = negative ? "-" : "";
  for (std::size_t i = 0; i < point; ++i) {
    if (i > 0 && (point - i) % kGroup == 0) grouped += ',';
    grouped += text[i];
  }
  return grouped + std::string(text.substr(point));
}

std::optional<std::int64_t> ParseMoney(std::string_view text) {
  if (const auto single = ParseSingle(text)) return single;
  return ParseWindowForm(text);
}

}  // namespace korvane::lab
