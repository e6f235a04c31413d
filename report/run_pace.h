#pragma once

// How long a run of many weapons takes: the estimate from its first seconds,
// and the progress line shown while it goes on.

#include <cstdint>
#include <string>

namespace korvane::report {

// Seconds a whole run of `total` weapons should take, judged from `done`
// weapons finished `elapsed` seconds after the start on `threads` threads.
// With none finished yet, each weapon under way has taken `elapsed` already,
// so every thread needs at least that long per weapon. Never less than
// `elapsed`.
double EstimateRunSeconds(double elapsed, std::int64_t done, std::int64_t total, int threads);

// A duration as a player reads it: "45 s", "3 min 20 s", "27 h 46 min",
// "3 days 4 h".
std::string DurationText(double seconds);

// One line of progress, without a line end:
// "[########......]  43,776/100,000 weapons  8,123/s  about 7 s left".
// The rate and time left are left out until a weapon has finished.
std::string ProgressLine(std::int64_t done, std::int64_t total, double elapsed);

// One line of progress of work that knows only its share done, without a
// line end: "working out gold:3, keep gold: [####......] 43 %  about 7 s left".
// The time left is left out until some share is done.
std::string ShareLine(const std::string& what, double share, double elapsed);

}  // namespace korvane::report
