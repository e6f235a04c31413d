#pragma once

// Control of a long run of many weapons: Ctrl-C turned into a request to
// stop, the run judged from its first seconds, and a progress bar.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <ostream>
#include <thread>

namespace korvane {

// Turns the first Ctrl-C while it lives into a request to stop; the handler
// then resets itself, so a second Ctrl-C ends the process at once as usual.
// A Ctrl-C the caller set to be ignored stays ignored. The earlier
// disposition is put back when the guard goes. One guard at a time.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // Whether Ctrl-C was pressed since the guard was made.
  bool Interrupted() const;
  // The flag Interrupted() reads, for work that checks it as it goes.
  const std::atomic<bool>* Flag() const;

 private:
  struct sigaction previous_ {};
};

enum class StopReason { None, Interrupted, TooLong };

// What the workers and the watcher of a run share.
struct RunStatus {
  std::atomic<std::int64_t> done{0};
  std::atomic<bool> stop{false};
  StopReason reason = StopReason::None;  // written by the watcher only
  double estimate = 0;                   // seconds the whole run takes, once judged
};

// How a watcher judges and shows a run.
struct WatchOptions {
  std::int64_t total = 0;  // weapons in the run
  int threads = 1;         // threads that really run at once
  bool force = false;      // never stop a run for its length
  bool bar = false;        // draw a progress bar
  const char* command = "lab";  // names the command in its messages
};

// Watches a run on a thread of its own: stops it on Ctrl-C, judges its length
// after its first seconds (stopping it when it would take more than an hour,
// unless forced), and draws a progress bar on `progress` when asked.
class RunWatcher {
 public:
  RunWatcher(RunStatus& status, const InterruptGuard& interrupt, const WatchOptions& options,
             std::ostream& progress);
  // Stops watching once the run has returned; ends the bar's line.
  ~RunWatcher();
  RunWatcher(const RunWatcher&) = delete;
  RunWatcher& operator=(const RunWatcher&) = delete;

 private:
  double Elapsed() const;
  void Watch(std::stop_token stop);
  void Stop(StopReason reason);

  RunStatus& status_;
  const InterruptGuard& interrupt_;
  WatchOptions options_;
  std::ostream& progress_;
  std::chrono::steady_clock::time_point start_;
  bool shown_ = false;
  std::jthread thread_;
};

// The cores the machine offers, at least 1.
int Cores();

}  // namespace korvane
