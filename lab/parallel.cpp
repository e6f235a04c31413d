#include "lab/parallel.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace korvane::lab {

namespace {

// What the threads of one run share. The counter every thread takes chunks
// from sits on a cache line of its own, so taking a chunk does not evict
// what the others read.
struct ChunkQueue {
  static constexpr std::size_t kCacheLine = 64;

  alignas(kCacheLine) std::atomic<std::int64_t> next{0};
  alignas(kCacheLine) std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::exception_ptr error;

  void Fail(std::exception_ptr e) {
    const std::lock_guard lock(errorMutex);
    if (!error) error = std::move(e);
    failed.store(true);
  }
};

void Work(ChunkQueue& queue, std::int64_t count, const Effort& effort,
          const std::function<void(std::int64_t, std::int64_t)>& body) noexcept {
  auto stopped = [&] { return queue.failed.load(std::memory_order_relaxed) || effort.StopAsked(); };
  try {
    while (!stopped()) {
      const std::int64_t begin = queue.next.fetch_add(kChunkSize, std::memory_order_relaxed);
      if (begin >= count) return;
      body(begin, std::min(count, begin + kChunkSize));
    }
  } catch (...) {
    queue.Fail(std::current_exception());
  }
}

}  // namespace

EffortEnd ForEachChunk(std::int64_t count, int threads, const Effort& effort,
                       const std::function<void(std::int64_t, std::int64_t)>& body) {
  if (count <= 0) return EffortEnd::Complete;
  ChunkQueue queue;
  const std::int64_t chunks = (count + kChunkSize - 1) / kChunkSize;
  const auto helpers = static_cast<int>(std::min<std::int64_t>(std::max(threads, 1), chunks) - 1);
  {
    std::vector<std::jthread> pool;
    pool.reserve(static_cast<std::size_t>(helpers));
    try {
      for (int t = 0; t < helpers; ++t) {
        pool.emplace_back(Work, std::ref(queue), count, std::cref(effort), std::cref(body));
      }
    } catch (const std::system_error&) {
      // Fewer threads than asked: the ones running take the rest.
    }
    Work(queue, count, effort, body);
  }  // joins every helper
  if (queue.error) std::rethrow_exception(queue.error);
  // Every chunk was taken once the counter passed the count.
  return queue.next.load() < count ? EffortEnd::Stopped : EffortEnd::Complete;
}

}  // namespace korvane::lab
