/*
 * Turns a run of share reports into a single terminal line that overwrites itself, with the
 * elapsed time on the given clock deciding whether a report is drawn or dropped.
 */
#include "sim/exact_progress.h"

#include "report/run_pace.h"

namespace korvane {

namespace {

// Work quicker than this shows no line at all.
constexpr std::chrono::milliseconds kQuietFor{500};
constexpr std::chrono::milliseconds kRedrawEvery{100};

}  // namespace

ExactProgress::ExactProgress(std::ostream& err, bool shown, std::string what, Now now)
    : err_(err), shown_(shown), what_(std::move(what)), now_(std::move(now)), start_(now_()) {}

ExactProgress::~ExactProgress() {
  if (any_) err_ << "\r\x1b[K" << std::flush;
}

void ExactProgress::Report(double share) {
  if (!shown_) return;
  const Clock::time_point now = now_();
  if (now - start_ < kQuietFor || now - drawn_ < kRedrawEvery) return;
  drawn_ = now;
  any_ = true;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  // The erase after the text clears what a longer line before it left on screen.
  err_ << '\r' << report::ShareLine(what_, share, elapsed) << "\x1b[K" << std::flush;
}

}  // namespace korvane
