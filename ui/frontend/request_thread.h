#pragma once

// One background thread for work that only the latest request of its kind
// still wants, so a window never waits on it. Each kind of work has a lane;
// lanes are served in the order they were added, so the first lane's work
// (the plan a goal needs) goes before the others' (what reads the plan).

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace korvane {

// Why some work could not be done.
struct RequestFailure {
  std::string what;
  // For want of memory or of a thread: asking again later may well succeed.
  bool outOfResources = false;
};

// What `error` (of any type) says; an exception of no standard class is an
// unknown failure.
RequestFailure FailureOf(std::exception_ptr error);

class RequestThread {
 public:
  // Starts the thread running `body`; std::thread unless a test stands in.
  // Throws std::system_error when no thread can be had.
  using ThreadStart = std::function<std::thread(std::function<void()> body)>;
  // Work for the thread. It ends soon once `stop` reads true; what it
  // throws is lost, so it must catch its own failures.
  using Job = std::function<void(const std::atomic<bool>& stop)>;

  explicit RequestThread(ThreadStart start = StartThread);
  // Tells the running job to stop and waits for the thread to end.
  ~RequestThread();
  RequestThread(const RequestThread&) = delete;
  RequestThread& operator=(const RequestThread&) = delete;

  // A new lane, served after every lane added before it.
  int AddLane();
  // Has the thread run `job` once no job of an earlier lane waits, in place
  // of `lane`'s job not yet begun; a running job of this lane or a later one
  // is told to stop. Starts the thread on first need; what kept it from
  // starting, changing nothing, if anything.
  std::optional<RequestFailure> Post(int lane, Job job);
  // Drops `lane`'s job not yet begun and tells its running one to stop;
  // returns at once.
  void Stop(int lane);
  // Stops `lane` and waits until none of its jobs runs.
  void Withdraw(int lane);

  static std::thread StartThread(std::function<void()> body);

 private:
  struct Lane {
    std::optional<Job> pending;
    std::atomic<bool> stop = false;
  };
  // The thread's loop: the first lane's pending job, until the end.
  void Work();
  // Called with the lock held: the job to run next and its lane, if any.
  std::optional<int> NextLane() const;
  // Called with the lock held: starts the thread unless it runs.
  std::optional<RequestFailure> StartLocked();

  ThreadStart start_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a job or the end for the thread
  std::condition_variable idle_;  // a job ended
  std::deque<Lane> lanes_;        // a deque: lanes never move
  std::optional<int> running_;    // the lane whose job runs
  bool ending_ = false;
  std::thread thread_;  // last: it ends before the members it reads
};

}  // namespace korvane
