// The seed search's worker threads: the thread count, and jobs run on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "maze/search_pool.h"

#include "one_core.h"

namespace tessary {
namespace {

TEST(SearchThreadsAvailable, CountsTheCoresThisProcessMayRunOn) {
  const int all = SearchThreadsAvailable();
  EXPECT_GE(all, 1);
  EXPECT_LE(all, kMaxSearchThreads);
#if defined(__linux__) && !TESSARY_NO_THREADS
  int pinned = 0;
  {
    const testing_support::OneCore oneCore;
    ASSERT_TRUE(oneCore.Pinned());
    EXPECT_EQ(all, std::min(oneCore.CoresBefore(), kMaxSearchThreads));
    pinned = SearchThreadsAvailable();
  }
  EXPECT_EQ(pinned, 1);
#endif
}

struct Parts {
  int parts = 0;
  std::atomic<int> runs[kMaxSearchThreads + 1] = {};
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  bool allAtOnce = false;  // every part had started while the caller's was still running
};

void CountPart(void* context, int thread) {
  Parts& p = *static_cast<Parts*>(context);
  p.runs[thread].fetch_add(1);
  p.started.fetch_add(1);
  if (thread == 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (p.started.load() < p.parts && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    p.allAtOnce = p.started.load() == p.parts;
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    p.finished.fetch_add(1);
  }
}

TEST(RunOnSearchThreads, RunsEveryPartOnceAtTheSameTimeAndReturnsWhenAllAreDone) {
#if TESSARY_NO_THREADS
  GTEST_SKIP() << "a build without threads";
#endif
  for (const int threads : {1, 64, 3, 0, 64}) {
    Parts p;
    p.parts = std::max(threads, 1);
    RunOnSearchThreads(threads, CountPart, &p);
    EXPECT_TRUE(p.allAtOnce) << threads;
    EXPECT_EQ(p.finished.load(), p.parts - 1) << threads;
    for (int k = 0; k <= kMaxSearchThreads; ++k) {
      EXPECT_EQ(p.runs[k].load(), k < p.parts ? 1 : 0) << threads << " threads, part " << k;
    }
  }
}

TEST(RunOnSearchThreads, TheCallersExceptionComesAfterTheWorkersAreDone) {
  struct Context {
    std::atomic<int> done{0};
  } context;
  auto work = [](void* c, int thread) {
    auto& done = static_cast<Context*>(c)->done;
    if (thread == 0) throw std::runtime_error("part 0");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    done.fetch_add(1);
  };
  EXPECT_THROW(RunOnSearchThreads(8, work, &context), std::runtime_error);
#if !TESSARY_NO_THREADS
  EXPECT_EQ(context.done.load(), 7);
#endif
}

TEST(RunOnSearchThreads, ThreadsThatCannotStartLeaveTheJobToThoseThatDid) {
#if TESSARY_NO_THREADS
  GTEST_SKIP() << "a build without threads";
#endif
  for (const int starts : {0, 1, 5}) {
    ResetSearchThreads(starts);
    for (int round = 0; round < 2; ++round) {  // and no later job starts more
      Parts p;
      p.parts = 1 + std::min(starts, 7);
      EXPECT_EQ(RunOnSearchThreads(8, CountPart, &p), starts < 7 ? starts : 7);
      EXPECT_TRUE(p.allAtOnce) << starts;
      for (int k = 0; k <= kMaxSearchThreads; ++k) {
        EXPECT_EQ(p.runs[k].load(), k < p.parts ? 1 : 0) << starts << " starts, part " << k;
      }
    }
  }
  ResetSearchThreads();
  Parts p;
  p.parts = 8;
  EXPECT_EQ(RunOnSearchThreads(8, CountPart, &p), 7);
}

}  // namespace
}  // namespace tessary
