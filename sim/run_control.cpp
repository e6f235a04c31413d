#include "sim/run_control.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "report/run_pace.h"

namespace korvane {

namespace {

using Clock = std::chrono::steady_clock;

// The run is judged from this long after its start until every thread has
// finished a weapon, and refused as soon as it would take longer than
// kLongRun without force.
constexpr double kProbeSeconds = 2.0;
constexpr double kLongRun = 3600.0;
constexpr auto kTick = std::chrono::milliseconds(100);
constexpr double kBarDelay = 1.0;  // a run shorter than this shows no bar

// A signal handler can reach nothing but a process-wide flag.
constinit std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) { interrupted.store(true); }

}  // namespace

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

InterruptGuard::InterruptGuard() {
  interrupted.store(false);
  sigaction(SIGINT, nullptr, &previous_);
  if (previous_.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
}

InterruptGuard::~InterruptGuard() { sigaction(SIGINT, &previous_, nullptr); }

bool InterruptGuard::Interrupted() const { return interrupted.load(); }

const std::atomic<bool>* InterruptGuard::Flag() const { return &interrupted; }

RunWatcher::RunWatcher(RunStatus& status, const InterruptGuard& interrupt,
                       const WatchOptions& options, std::ostream& progress)
    : status_(status),
      interrupt_(interrupt),
      options_(options),
      progress_(progress),
      start_(Clock::now()) {
  thread_ = std::jthread([this](std::stop_token stop) { Watch(stop); });
}

RunWatcher::~RunWatcher() {
  thread_.request_stop();
  thread_.join();
  if (shown_) {
    progress_ << '\r' << report::ProgressLine(status_.done.load(), options_.total, Elapsed())
              << "\x1b[K\n";
  }
}

double RunWatcher::Elapsed() const {
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

void RunWatcher::Watch(std::stop_token stop) {
  bool settled = false;  // every thread has finished a weapon: the pace is known
  std::mutex mutex;      // only for the wait, which ends early when the run returns
  std::unique_lock lock(mutex);
  std::condition_variable_any wake;
  while (!status_.stop.load()) {
    if (wake.wait_for(lock, stop, kTick, [&stop] { return stop.stop_requested(); })) return;
    const double elapsed = Elapsed();
    if (interrupt_.Interrupted()) return Stop(StopReason::Interrupted);
    if (!settled && elapsed >= kProbeSeconds) {
      const std::int64_t done = status_.done.load();
      settled = done >= std::min<std::int64_t>(options_.threads, options_.total);
      status_.estimate = report::EstimateRunSeconds(elapsed, done, options_.total, options_.threads);
      if (status_.estimate > kLongRun && !options_.force) return Stop(StopReason::TooLong);
    }
    if (options_.bar && elapsed >= kBarDelay) {
      shown_ = true;
      progress_ << '\r' << report::ProgressLine(status_.done.load(), options_.total, elapsed)
                << "\x1b[K" << std::flush;
    }
  }
}

void RunWatcher::Stop(StopReason reason) {
  status_.reason = reason;
  status_.stop.store(true);
  if (reason != StopReason::Interrupted) return;
  progress_ << (shown_ ? "\n" : "") << "korvane-sim " << options_.command
            << ": stopping; the weapons finished so far will be reported "
               "(Ctrl-C again to quit at once)\n";
  shown_ = false;
}

}  // namespace korvane
