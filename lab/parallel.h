#pragma once

// Work split over threads in small chunks, for runs whose items take very
// different times (a weapon may need ten stars or ten thousand).

#include <cstdint>
#include <functional>

#include "lab/effort.h"

namespace korvane::lab {

// Calls body(begin, end) once for each chunk of consecutive indices covering
// [0, count) (nothing when count <= 0), on up to `threads` threads, the
// calling thread among them. Chunks are handed out in ascending order. Once
// `effort` stops, no further chunk starts: Stopped when some chunk never
// started, else Complete (its share is not told). When a call throws, no
// further chunk starts either, the other threads finish the chunk in hand,
// and once all have stopped the first exception is rethrown here. A thread
// that cannot be started leaves its share to the others.
EffortEnd ForEachChunk(std::int64_t count, int threads, const Effort& effort,
                       const std::function<void(std::int64_t begin, std::int64_t end)>& body);

// Indices per chunk: small enough that the last chunks leave no thread idle
// for long, large enough that taking one costs nothing next to its work.
inline constexpr std::int64_t kChunkSize = 16;

}  // namespace korvane::lab
