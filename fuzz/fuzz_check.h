#pragma once

// A broken contract inside a fuzz target: print what broke and abort, which
// libFuzzer records as a crash with the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace korvane::fuzz {

// A view, so that a check that holds builds no text: targets check on every
// command, and only a failing check needs its message composed.
inline void Require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "contract broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace korvane::fuzz
