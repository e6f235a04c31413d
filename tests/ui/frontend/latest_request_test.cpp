#include "ui/frontend/latest_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace korvane {
namespace {

using Request = LatestRequest<std::string, int>;

// Work that answers `value` at once.
Request::Work Answering(int value) {
  return [value](const Request::Report&, const std::atomic<bool>&) { return std::make_shared<const int>(value); };
}

// Work that runs until told to stop, saying when it starts and ends.
class EndlessWork {
 public:
  Request::Work Work() {
    return [this](const Request::Report& report, const std::atomic<bool>& stop) -> std::shared_ptr<const int> {
      bool goOn = report(0.5, 1);
      Mark(started_);
      while (goOn) {
        std::this_thread::yield();
        goOn = report(0.5, 1);
      }
      Mark(ended_);
      return stop ? nullptr : std::make_shared<const int>(0);
    };
  }
  RequestThread::Job Job() {
    return [this](const std::atomic<bool>& stop) {
      Mark(started_);
      while (!stop) std::this_thread::yield();
      Mark(ended_);
    };
  }
  void WaitFor(int started, int ended) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_ >= started && ended_ >= ended; });
  }

 private:
  void Mark(int& count) {
    {
      const std::lock_guard lock(mutex_);
      ++count;
    }
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  int started_ = 0, ended_ = 0;
};

// Whatever the work throws, of whatever type, the request answers that it
// failed and why; the thread lives on and answers the next request.
TEST(LatestRequestTest, AnyFailureOfAnyTypeAnswersThatTheWorkFailed) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    std::string what;
    bool outOfResources;
  };
  const auto noThread = std::make_error_code(std::errc::resource_unavailable_try_again);
  const std::vector<Case> cases{
      {"allocation", [] { throw std::bad_alloc(); }, std::bad_alloc().what(), true},
      {"no thread", [&] { throw std::system_error(noThread); }, std::system_error(noThread).what(), true},
      {"other system error", [] { throw std::system_error(std::make_error_code(std::errc::io_error)); },
       std::system_error(std::make_error_code(std::errc::io_error)).what(), false},
      {"logic", [] { throw std::runtime_error("did not settle"); }, "did not settle", false},
      {"an int", [] { throw 42; }, "unknown failure", false},
      {"a text", [] { throw "no class"; }, "unknown failure", false},
  };
  RequestThread thread;
  Request request(thread, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(request.Ask(c.name, [&c](const Request::Report&, const std::atomic<bool>&) {
      c.fail();
      return std::make_shared<const int>(0);
    }));
    request.WaitWhileWorking();
    const Request::Answer failed = request.Now().latest;
    EXPECT_EQ(failed.tag, c.name);
    EXPECT_EQ(failed.phase, RequestPhase::Failed);
    EXPECT_EQ(failed.failure.what, c.what);
    EXPECT_EQ(failed.failure.outOfResources, c.outOfResources);
    ASSERT_TRUE(request.Ask("next", Answering(1)));
    request.WaitWhileWorking();
    EXPECT_EQ(request.Now().latest.phase, RequestPhase::Done);
  }
}

// A newer request stops the older one's work, whose answer is never taken.
TEST(LatestRequestTest, OnlyTheLatestRequestIsAnswered) {
  RequestThread thread;
  Request request(thread, {});
  EndlessWork endless;
  ASSERT_TRUE(request.Ask("older", endless.Work()));
  endless.WaitFor(1, 0);
  ASSERT_TRUE(request.Ask("newer", Answering(7)));
  endless.WaitFor(1, 1);
  request.WaitWhileWorking();
  const Request::State state = request.Now();
  EXPECT_EQ(state.latest.tag, "newer");
  EXPECT_EQ(state.latest.phase, RequestPhase::Done);
  ASSERT_NE(state.latest.result, nullptr);
  EXPECT_EQ(*state.latest.result, 7);
  EXPECT_EQ(state.settled.tag, "newer");
}

// Cancelling stops the work and answers nothing; the answer settled before
// stays at hand.
TEST(LatestRequestTest, CancelStopsTheWorkAndAnswersNothing) {
  RequestThread thread;
  Request request(thread, {});
  ASSERT_TRUE(request.Ask("first", Answering(3)));
  request.WaitWhileWorking();
  EndlessWork endless;
  ASSERT_TRUE(request.Ask("second", endless.Work()));
  endless.WaitFor(1, 0);
  EXPECT_EQ(request.Now().latest.phase, RequestPhase::Working);
  EXPECT_EQ(request.Now().latest.share, 0.5);
  EXPECT_EQ(request.Now().latest.step, 1);
  request.Cancel();
  endless.WaitFor(1, 1);
  const Request::State state = request.Now();
  EXPECT_EQ(state.latest.tag, "second");
  EXPECT_EQ(state.latest.phase, RequestPhase::None);
  EXPECT_EQ(state.settled.tag, "first");
}

// The news comes once per step and whole percent, and at the end.
TEST(LatestRequestTest, NotifiesEachStepAndWholePercentAndTheEnd) {
  RequestThread thread;
  std::atomic<int> notified = 0;
  {
    Request request(thread, [&] { ++notified; });
    ASSERT_TRUE(request.Ask("steps", [](const Request::Report& report, const std::atomic<bool>&) {
      for (const auto& [share, step] : std::vector<std::pair<double, int>>{
               {0.001, 1}, {0.004, 1}, {0.012, 1}, {0.013, 1}, {0.013, 2}, {0.5, 2}}) {
        report(share, step);
      }
      return std::make_shared<const int>(0);
    }));
    request.WaitWhileWorking();
  }  // its work, the last news included, has ended
  EXPECT_EQ(notified, 5) << "steps 1 and 2, 0.012 and 0.5 a whole percent on, and the end";
}

// The first lane's work goes before a later lane's, and stops it running.
TEST(LatestRequestTest, AnEarlierLaneGoesFirstAndStopsALaterOne) {
  RequestThread thread;
  const int first = thread.AddLane();
  const int later = thread.AddLane();
  EndlessWork running, waiting;
  ASSERT_FALSE(thread.Post(later, running.Job()));
  running.WaitFor(1, 0);
  ASSERT_FALSE(thread.Post(first, waiting.Job()));
  running.WaitFor(1, 1);
  waiting.WaitFor(1, 0);
  thread.Withdraw(first);
  waiting.WaitFor(1, 1);
}

// Without a thread the request fails at once, out of resources, and the
// next request starts the thread anew.
TEST(LatestRequestTest, WithoutAThreadTheRequestFails) {
  int refusals = 1;
  RequestThread thread([&refusals](std::function<void()> body) {
    if (refusals-- > 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(body));
  });
  Request request(thread, {});
  EXPECT_FALSE(request.Ask("refused", Answering(1)));
  const Request::Answer refused = request.Now().latest;
  EXPECT_EQ(refused.phase, RequestPhase::Failed);
  EXPECT_TRUE(refused.failure.outOfResources);
  EXPECT_EQ(refused.failure.what, "no thread could be started");
  EXPECT_TRUE(request.Ask("started", Answering(2)));
  request.WaitWhileWorking();
  EXPECT_EQ(request.Now().latest.phase, RequestPhase::Done);
}

}  // namespace
}  // namespace korvane
