#pragma once

// One line of progress for exact work on a terminal: drawn once the work has
// taken half a second, redrawn at most ten times a second, wiped at the end.
// Never drawn into a pipe or a file: the caller says whether standard error
// is a terminal.

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "lab/effort.h"

namespace korvane {

class ExactProgress {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  // Draws on `err` when `shown`, naming the work `what` ("working out
  // gold:3, keep gold"); the time is read from `now` (the steady clock
  // when not given), from here on.
  ExactProgress(std::ostream& err, bool shown, std::string what, Now now = Clock::now);
  ~ExactProgress();
  ExactProgress(const ExactProgress&) = delete;
  ExactProgress& operator=(const ExactProgress&) = delete;

  // The work has done `share` of itself (0 to 1).
  void Report(double share);
  // Report as an effort's sink (the step is not drawn), for as long as
  // this lives.
  lab::Effort::Sink Sink() {
    return [this](double share, int) { Report(share); };
  }

 private:
  std::ostream& err_;
  bool shown_;
  std::string what_;
  Now now_;
  Clock::time_point start_;
  Clock::time_point drawn_{};
  bool any_ = false;  // a line is on the screen
};

}  // namespace korvane
