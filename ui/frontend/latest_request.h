#pragma once

// The latest request of one kind, worked out on a RequestThread: its
// progress, its cancelling and its answer in one object. Every answer is
// tagged with the request it answers, and only the latest request's answer
// is taken, so a window never shows a figure for an older question. Work
// that throws, whatever it throws, answers that it failed.

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "ui/frontend/request_thread.h"

namespace korvane {

enum class RequestPhase {
  None,     // not asked, or the work was stopped before its end
  Working,  // being worked out
  Done,     // `result` answers it
  Failed,   // see `failure`
};

template <class Tag, class Result>
class LatestRequest {
 public:
  // Records how far the work has come (`share` of it, 0 to 1, in `step`,
  // from 1, where the work counts steps); false once no longer wanted.
  using Report = std::function<bool(double share, int step)>;
  // Works the request out; ends soon once `stop` reads true.
  using Work = std::function<std::shared_ptr<const Result>(const Report& report,
                                                           const std::atomic<bool>& stop)>;
  // Called on the thread whenever the latest request moves on (a whole
  // percent or a step further, or its end); it must only hand the news to
  // its own thread.
  using Notify = std::function<void()>;

  struct Answer {
    std::optional<Tag> tag;  // the request answered; none before any
    RequestPhase phase = RequestPhase::None;
    std::shared_ptr<const Result> result;  // when Done
    RequestFailure failure;                // when Failed
    double share = 0;                      // how far the work came
    int step = 0;                          // the step it came to
  };
  // Both at one moment: the latest request, and the last one that ended
  // Done or Failed (the latest or an older one).
  struct State {
    Answer latest;
    Answer settled;
  };

  // Its work runs on `thread`'s own lane, added now.
  LatestRequest(RequestThread& thread, Notify notify)
      : thread_(thread), lane_(thread.AddLane()), notify_(std::move(notify)) {}
  // Stops the work and waits until it has ended.
  ~LatestRequest() { thread_.Withdraw(lane_); }
  LatestRequest(const LatestRequest&) = delete;
  LatestRequest& operator=(const LatestRequest&) = delete;

  // Makes `tag` the latest request, worked out by `work`; older work is
  // stopped and its answer never taken. Returns false, the request Failed,
  // when the thread cannot start.
  bool Ask(Tag tag, Work work) {
    const std::lock_guard lock(mutex_);
    const int number = ++number_;
    latest_ = Answer{std::move(tag), RequestPhase::Working, nullptr, {}, 0, 0};
    auto failure = thread_.Post(lane_, [this, number, work = std::move(work)](const std::atomic<bool>& stop) {
      Run(number, work, stop);
    });
    if (!failure) return true;
    latest_.phase = RequestPhase::Failed;
    latest_.failure = std::move(*failure);
    settled_ = latest_;
    changed_.notify_all();
    return false;
  }

  // Stops the latest request's work, which then answers nothing (None).
  void Cancel() {
    const std::lock_guard lock(mutex_);
    if (latest_.phase != RequestPhase::Working) return;
    ++number_;
    latest_.phase = RequestPhase::None;
    thread_.Stop(lane_);
    changed_.notify_all();
  }

  State Now() const {
    const std::lock_guard lock(mutex_);
    return {latest_, settled_};
  }

  // Blocks until the latest request is no longer Working.
  void WaitWhileWorking() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return latest_.phase != RequestPhase::Working; });
  }

 private:
  static constexpr double kPercent = 100;

  void Run(int number, const Work& work, const std::atomic<bool>& stop) {
    const Report report = [this, number, &stop](double share, int step) {
      return Progress(number, share, step) && !stop;
    };
    Answer answer;
    try {
      answer.result = work(report, stop);
      answer.phase = RequestPhase::Done;
    } catch (...) {
      answer.phase = RequestPhase::Failed;
      answer.failure = FailureOf(std::current_exception());
    }
    // Stopped midway, the work is partial: forgotten, so asking again works anew.
    if (stop) answer = Answer{};
    Settle(number, std::move(answer));
  }

  // The window hears of every step and whole percent, no more often.
  bool Progress(int number, double share, int step) {
    {
      const std::lock_guard lock(mutex_);
      if (number != number_) return false;
      const auto percent = [](double x) { return std::floor(x * kPercent); };
      const bool news = step != latest_.step || percent(share) > percent(latest_.share);
      latest_.share = share;
      latest_.step = step;
      if (!news) return true;
    }
    if (notify_) notify_();
    return true;
  }

  void Settle(int number, Answer answer) {
    {
      const std::lock_guard lock(mutex_);
      if (number != number_) return;
      answer.tag = latest_.tag;
      answer.share = latest_.share;
      answer.step = latest_.step;
      latest_ = answer;
      if (answer.phase != RequestPhase::None) settled_ = std::move(answer);
      changed_.notify_all();
    }
    if (notify_) notify_();
  }

  RequestThread& thread_;
  const int lane_;
  Notify notify_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;  // the latest request ended
  int number_ = 0;  // of the latest request; only its work reports
  Answer latest_;
  Answer settled_;
};

}  // namespace korvane
