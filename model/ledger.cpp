/*
 * Renders money amounts as text, with both messages built on AmountText so that they split an
 * amount alike.
 */
#include "model/ledger.h"

#include <stdexcept>

namespace korvane {

std::string AmountText(std::int64_t amount) {
  const std::int64_t wan = amount / 10000;
  // Division truncates toward zero, so both parts carry the sign: -10005 gives -1 and -5.
  const std::int64_t rest = amount - wan * 10000;
  return std::to_string(wan) + "万" + std::to_string(rest) + "两";
}

std::string MoneyText(std::int64_t moneySpent) { return "花费:   " + AmountText(moneySpent); }

std::string StatisticsText(std::int64_t moneySpent, std::int64_t attempts) {
  if (attempts < 1) throw std::invalid_argument("statistics need at least one attempt");
  return "总花费:       " + AmountText(moneySpent) +
         "\r\n平均花费为:  " + std::to_string(moneySpent / attempts) + "两每星";
}

}  // namespace korvane
