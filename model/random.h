#pragma once

// Random sources for the enhancement model. Every operation that draws takes
// its source as a parameter; nothing in the model keeps a global generator.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace korvane {

// Largest value a draw can return: draws are 15-bit, 0 to 32767.
inline constexpr int kDrawMax = 32767;

// Anything with `int Draw()` returning a value from 0 to kDrawMax, and
// `int DrawIf(bool wanted)`: a draw when wanted, else no draw and 0.
template <typename R>
concept DrawSource = requires(R& r, bool wanted) {
  { r.Draw() } -> std::convertible_to<int>;
  { r.DrawIf(wanted) } -> std::convertible_to<int>;
};

// The game's generator: a 32-bit linear congruential generator,
// state = state * 214013 + 2531011 (mod 2^32), yielding bits 16 to 30 of the
// new state. A roll seeds it with the clock in seconds, so the seed alone
// decides the weapon and every star after it.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed = 0) : state_(seed) {}

  void Seed(std::uint32_t seed) { state_ = seed; }
  std::uint32_t State() const { return state_; }

  int Draw() {
    state_ = Next(state_);
    return Value(state_);
  }

  // Draw() when `wanted`, else 0 with the state left alone. Selects instead of
  // branching: the rules ask on conditions the CPU cannot guess.
  int DrawIf(bool wanted) {
    const std::uint32_t next = Next(state_);
    state_ = wanted ? next : state_;
    return wanted ? Value(next) : 0;
  }

 private:
  static constexpr std::uint32_t Next(std::uint32_t state) { return state * 214013u + 2531011u; }
  static constexpr int Value(std::uint32_t state) {
    return static_cast<int>((state >> 16) & 0x7fffu);
  }

  std::uint32_t state_;
};

// Replays a fixed list of draws, for tests and worked examples. Running past
// the end throws, so a rule that draws more than expected cannot go unnoticed.
// The rules rely on draws being 15-bit, so a list with a value outside 0 to
// kDrawMax is refused with std::out_of_range.
class ScriptedDraws {
 public:
  ScriptedDraws(std::initializer_list<int> draws) : ScriptedDraws(std::vector<int>(draws)) {}
  explicit ScriptedDraws(std::vector<int> draws) : draws_(std::move(draws)) {
    for (int d : draws_) {
      if (d < 0 || d > kDrawMax) throw std::out_of_range("a scripted draw outside 0 to 32767");
    }
  }

  int Draw() {
    if (next_ >= draws_.size()) throw std::out_of_range("scripted draws exhausted");
    return draws_[next_++];
  }
  int DrawIf(bool wanted) { return wanted ? Draw() : 0; }

  std::size_t Used() const { return next_; }
  std::size_t Remaining() const { return draws_.size() - next_; }

 private:
  std::vector<int> draws_;
  std::size_t next_ = 0;
};

}  // namespace korvane
