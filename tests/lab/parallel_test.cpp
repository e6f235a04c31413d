/*
 * Checks how ForEachChunk splits a range over threads and how a run ends early. The parameterized
 * test counts the calls for each index. The failure tests throw from inside a chunk and expect the
 * exception on the calling thread with part of the range left undone, and the stop test passes a
 * flag through Effort and reads the returned EffortEnd.
 */
#include "lab/parallel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace korvane::lab {
namespace {

struct SplitCase {
  const char* name;
  std::int64_t count;
  int threads;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class ForEachChunkTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ForEachChunkTest, CallsEveryIndexExactlyOnce) {
  const SplitCase& c = GetParam();
  // A negative count would turn into a huge size_t, so it is raised to 0: for -5 the vector is
  // empty and the last loop has nothing to check.
  std::vector<std::atomic<int>> calls(static_cast<std::size_t>(std::max<std::int64_t>(c.count, 0)));
  ForEachChunk(c.count, c.threads, {}, [&](std::int64_t begin, std::int64_t end) {
    ASSERT_LE(end - begin, kChunkSize);
    for (std::int64_t i = begin; i < end; ++i) ++calls[static_cast<std::size_t>(i)];
  });
  for (std::size_t i = 0; i < calls.size(); ++i) ASSERT_EQ(calls[i].load(), 1) << "index " << i;
}

INSTANTIATE_TEST_SUITE_P(Splits, ForEachChunkTest,
                         ::testing::Values(SplitCase{"Nothing", 0, 2}, SplitCase{"Negative", -5, 2},
                                           SplitCase{"OneIndexManyThreads", 1, 8},
                                           SplitCase{"OneChunk", kChunkSize, 2},
                                           SplitCase{"OneMoreThanAChunk", kChunkSize + 1, 3},
                                           SplitCase{"ManyChunksOneThread", 1000, 1},
                                           SplitCase{"ManyChunksTwoThreads", 1000, 2},
                                           SplitCase{"ManyChunksFiveThreads", 1003, 5}));

// Waits, at most ten seconds, until `flag` is set.
void AwaitFlag(const std::atomic<bool>& flag) {
  // The deadline keeps a stuck run from hanging the test; past it the flag may still be unset, and
  // the test's assertions decide.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!flag.load() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

// A helper thread throws while the caller's own chunk is still running: the
// exception must reach the caller (not end the process), and the run stops.
TEST(ForEachChunkFailureTest, AHelpersExceptionIsRethrownOnTheCallingThread) {
  const auto caller = std::this_thread::get_id();
  std::atomic<bool> callerBusy{false};
  std::atomic<bool> thrown{false};
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  auto body = [&](std::int64_t, std::int64_t) {
    ++started;
    if (std::this_thread::get_id() == caller) {
      // exchange returns the old value, so only the caller's first chunk waits for the throw.
      // Later ones sleep 5 ms, so the caller cannot race through the range before the exception is
      // noticed.
      if (callerBusy.exchange(true)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      } else {
        AwaitFlag(thrown);
      }
      ++finished;
      return;
    }
    AwaitFlag(callerBusy);
    // Set before the throw, since nothing after it runs and the caller would wait out its ten
    // seconds.
    thrown = true;
    throw std::runtime_error("helper failed");
  };
  try {
    ForEachChunk(100 * kChunkSize, 2, {}, body);
    FAIL() << "no exception reached the caller";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "helper failed");
  }
  EXPECT_TRUE(thrown.load());
  // The caller may take a chunk or two more while the exception unwinds.
  EXPECT_LT(started.load(), 100) << "the run went on to the end";
  EXPECT_GE(finished.load(), 1) << "the caller finished the chunk in hand";
  // If three chunks started, one threw and the caller must have finished the other two.
  EXPECT_EQ(finished.load(), started.load() - 1) << "only the helper's chunk failed";
}

TEST(ForEachChunkFailureTest, TheCallersExceptionStopsTheHelpers) {
  std::atomic<int> started{0};
  EXPECT_THROW(ForEachChunk(1000 * kChunkSize, 4, {},
                            [&](std::int64_t begin, std::int64_t) {
                              ++started;
                              if (begin == 0) throw std::logic_error("first chunk failed");
                              // The pause leaves time for the stop to reach the other threads
                              // before 1000 chunks are used up.
                              std::this_thread::sleep_for(std::chrono::milliseconds(1));
                            }),
               std::logic_error);
  EXPECT_LT(started.load(), 1000) << "the helpers went on to the end";
}

// On one thread the chunk that sets the stop flag is the last one called.
TEST(ForEachChunkStopTest, NoChunkStartsOnceStopReadsTrue) {
  std::atomic<bool> stop{false};
  int calls = 0;
  const EffortEnd end = ForEachChunk(100 * kChunkSize, 1, Effort(&stop), [&](std::int64_t begin, std::int64_t) {
    ++calls;
    // Chunks begin at 0, 1, 2 and 3 times kChunkSize, so the fourth call sets the flag and calls
    // ends at 4.
    if (begin == 3 * kChunkSize) stop = true;
  });
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(end, EffortEnd::Stopped);
  const std::atomic<bool> stopped{true};
  EXPECT_EQ(ForEachChunk(100, 2, Effort(&stopped), [](std::int64_t, std::int64_t) { FAIL() << "a chunk started"; }),
            EffortEnd::Stopped);
}

}  // namespace
}  // namespace korvane::lab
