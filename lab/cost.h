#pragma once

// What reaching a goal costs, side by side: money, attempts and reverts.

namespace korvane::lab {

struct Cost {
  double money = 0;     // 两
  double attempts = 0;  // enhancement attempts
  double reverts = 0;

  Cost& operator+=(const Cost& c) {
    money += c.money;
    attempts += c.attempts;
    reverts += c.reverts;
    return *this;
  }
  Cost& operator/=(double d) {
    money /= d;
    attempts /= d;
    reverts /= d;
    return *this;
  }
  friend Cost operator*(double f, const Cost& c) { return {f * c.money, f * c.attempts, f * c.reverts}; }
  friend Cost operator+(Cost a, const Cost& b) { return a += b; }
  bool operator==(const Cost&) const = default;
};

}  // namespace korvane::lab
