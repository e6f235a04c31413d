#pragma once

// A 64-bit FNV-1a hash for golden tests: a long run of results reduced to one
// number taken before a change and checked after it.

#include <cstdint>
#include <string_view>

namespace korvane::testing {

class Fingerprint {
 public:
  // Feeds the eight bytes of `value`, low byte first.
  void Add(std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    for (int byte = 0; byte < 8; ++byte, bits >>= 8) Mix(bits & 0xffu);
  }
  // Feeds the bytes of `text`.
  void Add(std::string_view text) {
    for (char c : text) Mix(static_cast<unsigned char>(c));
  }
  std::uint64_t Value() const { return hash_; }

 private:
  void Mix(std::uint64_t byte) { hash_ = (hash_ ^ byte) * 0x100000001b3ull; }

  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace korvane::testing
