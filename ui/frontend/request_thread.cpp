/*
 * Runs queued jobs one at a time on a single thread that is started by the first Post. Callers
 * leave a job in a lane's single slot and wake the loop, which takes the first filled slot, runs
 * the job unlocked and then announces that it is idle. One mutex guards the slots, the running
 * lane and the end flag; a running job is reached through its lane's atomic stop flag.
 */
#include "ui/frontend/request_thread.h"

#include <new>
#include <system_error>

namespace korvane {

namespace {

constexpr const char* kUnknownFailure = "unknown failure";
constexpr const char* kNoThread = "no thread could be started";

}  // namespace

RequestFailure FailureOf(std::exception_ptr error) {
  try {
    // Rethrowing lets the handlers sort the error by type; the derived classes must come before
    // std::exception, which would otherwise catch them and lose the resource flag.
    std::rethrow_exception(error);
  } catch (const std::bad_alloc& e) {
    return {e.what(), true};
  } catch (const std::system_error& e) {
    return {e.what(), e.code() == std::errc::resource_unavailable_try_again};
  } catch (const std::exception& e) {
    return {e.what(), false};
  } catch (...) {
    return {kUnknownFailure, false};
  }
}

RequestThread::RequestThread(ThreadStart start) : start_(std::move(start)) {}

RequestThread::~RequestThread() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock so that the loop cannot miss it between testing its condition and going
    // to sleep. Jobs still waiting are dropped, since the loop tests the flag first.
    ending_ = true;
    for (Lane& lane : lanes_) lane.stop = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::thread RequestThread::StartThread(std::function<void()> body) { return std::thread(std::move(body)); }

int RequestThread::AddLane() {
  const std::lock_guard lock(mutex_);
  lanes_.emplace_back();
  return static_cast<int>(lanes_.size()) - 1;
}

std::optional<RequestFailure> RequestThread::Post(int lane, Job job) {
  {
    const std::lock_guard lock(mutex_);
    // Comes before the slot is touched, so a failed start leaves a waiting job in place. A new
    // thread blocks on the mutex until this block ends.
    if (auto failure = StartLocked()) return failure;
    lanes_[static_cast<std::size_t>(lane)].pending = std::move(job);
    // With lane 1 running, a post to lane 0 or 1 stops it, while a post to lane 2 just waits its
    // turn.
    if (running_ && *running_ >= lane) lanes_[static_cast<std::size_t>(*running_)].stop = true;
  }
  wake_.notify_all();
  return std::nullopt;
}

void RequestThread::Stop(int lane) {
  const std::lock_guard lock(mutex_);
  Lane& stopped = lanes_[static_cast<std::size_t>(lane)];
  stopped.pending.reset();
  stopped.stop = true;
}

void RequestThread::Withdraw(int lane) {
  std::unique_lock lock(mutex_);
  Lane& stopped = lanes_[static_cast<std::size_t>(lane)];
  stopped.pending.reset();
  stopped.stop = true;
  // An empty running_ differs from any lane, so an idle thread ends the wait at once. A job must
  // not withdraw its own lane, as it would wait for itself.
  idle_.wait(lock, [&] { return running_ != lane; });
}

std::optional<RequestFailure> RequestThread::StartLocked() {
  if (thread_.joinable()) return std::nullopt;
  try {
    thread_ = start_([this] { Work(); });
    return std::nullopt;
  } catch (...) {
    // Whatever stood in the way, the remedy is the same: fewer threads or
    // more memory.
    return RequestFailure{kNoThread, true};
  }
}

std::optional<int> RequestThread::NextLane() const {
  for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
    if (lanes_[lane].pending) return static_cast<int>(lane);
  }
  return std::nullopt;
}

// A job reports its own failures; whatever still escapes must not end the
// thread that every later request needs.
void RequestThread::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || NextLane(); });
    if (ending_) return;
    const int lane = *NextLane();
    Lane& running = lanes_[static_cast<std::size_t>(lane)];
    const Job job = std::move(*running.pending);
    // Moving the job out leaves the optional filled, so without the reset NextLane would pick this
    // lane again.
    running.pending.reset();
    // Clears what a Stop on an idle lane left behind. It happens under the lock before running_ is
    // set, so a later stop is not wiped out.
    running.stop = false;
    running_ = lane;
    lock.unlock();
    try {
      job(running.stop);
    } catch (...) {
    }
    lock.lock();
    running_.reset();
    idle_.notify_all();
  }
}

}  // namespace korvane
