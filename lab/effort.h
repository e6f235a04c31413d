#pragma once

// How a long piece of work is told to stop and tells how far it has come.
// One effort carries both: a stop flag others may share (Ctrl-C, a newer
// request in a window) and a sink for the share done, 0 to 1, rising. A
// routine that runs several long ones in turn hands each a slice of its own
// effort, so the caller sees one line rise from start to finish.

#include <atomic>
#include <functional>

namespace korvane::lab {

// How a long routine ended.
enum class EffortEnd {
  Complete,         // everything asked for was worked out
  Stopped,          // the effort's stop flag read true first
  OverAllowedWork,  // a limit the caller set on the work ended it first
};

class Effort {
 public:
  // Told the share done (0 to 1) and the step the work is at (from 1, where
  // the work counts steps such as the optimiser's rounds; 0 otherwise).
  // Called on the working thread.
  using Sink = std::function<void(double share, int step)>;

  // Never stops, tells no one.
  Effort() = default;
  // Stops once `stop` (when given; it must outlive the effort and its slices)
  // reads true, telling `sink` (when given) how far it has come.
  explicit Effort(const std::atomic<bool>* stop, Sink sink = {});

  // Whether the work should stop now: one relaxed load, cheap enough for
  // every tick of a carry.
  bool StopAsked() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
  // Whether anyone is told the share; work may skip gauging it otherwise.
  bool Reports() const { return static_cast<bool>(sink_); }
  // Tells the sink `share` (clamped to 0 to 1) of this effort is done,
  // mapped onto the range it stands for in the effort it was sliced from;
  // changes nothing without a sink.
  void Report(double share) const;
  // The slice from `from` to `to` (shares of this effort, rising): its 0 to
  // 1 is told as that range, and it stops when this effort does.
  Effort Slice(double from, double to) const;
  // This effort with every share told as step `step`.
  Effort Step(int step) const;

 private:
  const std::atomic<bool>* stop_ = nullptr;
  Sink sink_;
  double from_ = 0;   // the share told for 0
  double width_ = 1;  // told for 1, less from_
  int step_ = 0;
};

}  // namespace korvane::lab
