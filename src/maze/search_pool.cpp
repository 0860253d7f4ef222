// The seed search's worker threads.
#include "maze/search_pool.h"

#include <algorithm>

// A browser build without thread support carves every candidate on the calling thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__) && !defined(TESSARY_NO_THREADS)
#define TESSARY_NO_THREADS 1
#endif

#if !TESSARY_NO_THREADS
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#if defined(__linux__)
#include <sched.h>
#endif
#endif

namespace tessary {

#if TESSARY_NO_THREADS

int SearchThreadsAvailable() { return 1; }

void RunOnSearchThreads(int, SearchWork work, void* context) { work(context, 0); }

#else

namespace {

class Pool {
 public:
  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  void Run(int threads, SearchWork work, void* context) {
    std::lock_guard<std::mutex> turn(turn_);
    std::unique_lock<std::mutex> lock(mutex_);
    while (static_cast<int>(workers_.size()) < threads - 1) {
      const int index = static_cast<int>(workers_.size()) + 1;
      try {
        workers_.emplace_back([this, index] { Serve(index); });
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the job runs on those there are
      }
    }
    const int helpers = std::min(threads - 1, static_cast<int>(workers_.size()));
    if (helpers > 0) {
      work_ = work;
      context_ = context;
      helpers_ = helpers;
      busy_ = helpers;
      ++round_;
      lock.unlock();
      wake_.notify_all();
    } else {
      lock.unlock();
    }
    std::exception_ptr failure;
    try {
      work(context, 0);
    } catch (...) {
      failure = std::current_exception();
    }
    if (helpers > 0) {
      lock.lock();
      done_.wait(lock, [this] { return busy_ == 0; });
    }
    if (failure) std::rethrow_exception(failure);
  }

 private:
  void Serve(int index) {
    unsigned long long seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return quit_ || round_ != seen; });
      if (quit_) return;
      seen = round_;
      if (index > helpers_) continue;  // a job that needs fewer workers
      const SearchWork work = work_;
      void* const context = context_;
      lock.unlock();
      work(context, index);
      lock.lock();
      if (--busy_ == 0) done_.notify_one();
    }
  }

  std::mutex turn_;  // held by the Run in progress
  std::mutex mutex_;
  std::condition_variable wake_;  // a new job, or the end
  std::condition_variable done_;  // the last worker of a job is done
  std::vector<std::thread> workers_;
  SearchWork work_ = nullptr;
  void* context_ = nullptr;
  int helpers_ = 0;               // workers 1 ... helpers_ take part in the job
  int busy_ = 0;                  // of those, the ones not yet done
  unsigned long long round_ = 0;  // counts the jobs
  bool quit_ = false;
};

// Made when the first job needs a worker; destroyed, and its workers joined, when the program
// ends.
Pool& SharedPool() {
  static Pool pool;
  return pool;
}

}  // namespace

int SearchThreadsAvailable() {
  long long count = 0;
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) count = CPU_COUNT(&set);
#endif
  if (count <= 0) count = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp<long long>(count, 1, kMaxSearchThreads));
}

void RunOnSearchThreads(int threads, SearchWork work, void* context) {
  if (threads <= 1) {
    work(context, 0);
    return;
  }
  SharedPool().Run(std::min(threads, kMaxSearchThreads), work, context);
}

#endif

}  // namespace tessary
