#pragma once

// A broken contract inside a fuzz target: print what broke and abort, which
// libFuzzer records as a crash with the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace korvane::fuzz {

inline void Require(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "contract broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace korvane::fuzz
